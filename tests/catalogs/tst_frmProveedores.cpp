/*
 * Exercises the supplier editor on the database engines supplied as the motor column. Abrir sets
 * the static opcion and IDProveedor before ModVentanas shows the editor, which reads and then
 * empties them; Llenar types one acceptable set of fields through the key filters. Saved rows are
 * read back through Fila and Saldo, so the tests see what was written. They cover loading an
 * existing or missing key, the generic RFC buttons, the order of the required-field checks, pasted
 * text that skips the key filters, a balance changed behind the editor, and an update that a
 * trigger makes fail.
 */
#include "BaseDePrueba.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmProveedores.h"
#include "core/base/CajaNumero.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Nombre = u"frmProveedores"_s;

// Joins the columns checked after a save into one |-separated string. TRIM drops the fixed-length
// padding of DELEGACION and COALESCE shows a null TELEFONO as -; a null in any other column makes
// the whole concatenation null under both engines.
QString Fila(qint32 clave)
{
    return Textos(u"SELECT NOMBRE || '|' || RFC || '|' || COLONIA || '|' || PAIS || '|' || TRIM(DELEGACION) || '|' || "
                  u"COALESCE(TELEFONO, '-') || '|' || CAST(PLAZO AS VARCHAR(10)) || '|' || OBSERVACIONES "
                  u"FROM PROVEEDORES WHERE PROVEEDOR = ?"_s,
                  {clave})
        .value(0);
}

// SALDO is read through its text form and Decimal::Leer, the same parser that builds expected
// values such as 250.5.
Decimal Saldo(qint32 clave)
{
    return Decimal::Leer(Valor(u"SELECT CAST(SALDO AS VARCHAR(30)) FROM PROVEEDORES WHERE PROVEEDOR = ?"_s, {clave})
                             .toString());
}

} // namespace

// The supplier editor: what it loads, the generic tax IDs, its checks in
// order, the boxes kept to their columns, the saves of both modes (the
// balance is never written) and a save the database refuses.
class tst_frmProveedores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cargar_data() { AgregarMotores(); }
    void cargar();
    void genericos_data() { AgregarMotores(); }
    void genericos();
    void agregar_data() { AgregarMotores(); }
    void agregar();
    void requeridos_data();
    void requeridos();
    void pegado_data() { AgregarMotores(); }
    void pegado();
    void modificarNoTocaElSaldo_data() { AgregarMotores(); }
    void modificarNoTocaElSaldo();
    void falloAlGuardar_data() { AgregarMotores(); }
    void falloAlGuardar();

private:
    frmProveedores *Abrir(const QString &opcion, qint32 clave = 0);
    void Llenar(frmProveedores *v);

    BaseDePrueba m_base;
    QPointer<frmProveedores> m_ventana;
};

void tst_frmProveedores::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroCatalogos::RegistrarVentanas();
}

void tst_frmProveedores::cleanup()
{
    CerrarYQuitar({Nombre});
    m_base.Limpiar();
}

// The statics must be set before Mostrar, since the editor takes its mode and key from them when
// shown; cargar checks they are empty afterwards.
frmProveedores *tst_frmProveedores::Abrir(const QString &opcion, qint32 clave)
{
    frmProveedores::opcion = opcion;
    frmProveedores::IDProveedor = clave;
    m_ventana = qobject_cast<frmProveedores *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

// Text is typed in lower case, with an accent, an ñ and a quote, so the saves show what the key
// filters raise: ñ becomes Ñ while á stays as typed, giving AV. JUáREZ 10.
void tst_frmProveedores::Llenar(frmProveedores *v)
{
    Teclear(v->txtNombreProveedor, u"ferretera d'la sierra"_s);
    Teclear(v->txtRFC, u"fds010101ñ12"_s);
    Teclear(v->txtDireccion, u"av. juárez 10"_s);
    Teclear(v->txtColonia, u"centro"_s);
    Teclear(v->txtCiudad, u"leon"_s);
    Teclear(v->txtEstado, u"guanajuato"_s);
    Teclear(v->txtCodigoPostal, u"37000"_s);
}

// ACEROS, created with a balance of 1500.75, loads with its key shown but disabled and its balance
// read-only; neither origin button is chosen for its RFC AAA010101AAA.
void tst_frmProveedores::cargar()
{
    const qint32 clave = crearProveedor(u"ACEROS"_s, u"1500.75"_s);
    QVERIFY(clave > 0);
    MensajesGrabadora mensajes;
    frmProveedores *v = Abrir(u"Modificar"_s, clave);
    QVERIFY(v);
    QCOMPARE(v->lbltitulos->text(), u"Modificando un Proveedor"_s);
    QCOMPARE(v->tdbProveedor->Valor(), Decimal(clave));
    QVERIFY(!v->tdbProveedor->isEnabled());
    QCOMPARE(v->txtNombreProveedor->text(), u"ACEROS"_s);
    QCOMPARE(v->txtRFC->text(), u"AAA010101AAA"_s);
    // The fixed-length column's padding stays out of the box.
    QCOMPARE(v->txtDelegacion->text(), u"LEON"_s);
    QCOMPARE(v->TDBSaldo->Valor(), Decimal::Leer(u"1500.75"_s));
    QVERIFY(v->TDBSaldo->isReadOnly());
    QCOMPARE(v->tdbPlazo->Valor(), Decimal(30));
    QCOMPARE(v->TDBLimiteCred->Valor(), Decimal(1000));
    QVERIFY(!v->optNacional->isChecked() && !v->optExtranjero->isChecked());
    // Nothing the browser handed over is left for the next opening.
    QVERIFY(frmProveedores::opcion.isEmpty());
    QCOMPARE(frmProveedores::IDProveedor, 0);
    // The boxes keep to their columns.
    QCOMPARE(v->txtColonia->maxLength(), 100);
    QCOMPARE(v->txtCiudad->maxLength(), 100);
    QCOMPARE(v->txtPais->maxLength(), 50);
    QCOMPARE(v->txtObservaciones->maxLength(), 500);
    QCOMPARE(mensajes.textos(), QStringList());

    // A key that names no supplier opens nothing that could be saved.
    delete m_ventana;
    // A key 100 above the existing one finds no row: the editor reports it, disables accept and
    // closes itself, which QTRY_VERIFY waits for.
    v = Abrir(u"Modificar"_s, clave + 100);
    QVERIFY(v);
    QCOMPARE(mensajes.textos(), QStringList{u"El proveedor "_s + QString::number(clave + 100) + u" ya no existe"_s});
    QVERIFY(!v->cmdAceptar->isEnabled());
    QTRY_VERIFY(m_ventana.isNull());
}

// The editor is shown and activated so clicks and focus moves reach it. Nacional fills
// XAXX010101000 and Extranjero XEXX010101000; deleting the last digit and typing 1 makes
// XEXX010101001, and leaving the box then clears both buttons.
void tst_frmProveedores::genericos()
{
    MensajesGrabadora mensajes;
    frmProveedores *v = Abrir(u"Nuevo"_s);
    QVERIFY(v);
    v->show();
    QVERIFY(QTest::qWaitForWindowActive(v));
    QCOMPARE(v->lbltitulos->text(), u"Agregando un Proveedor"_s);
    QCOMPARE(v->txtPais->text(), u"MEXICO"_s);
    QTest::mouseClick(v->optNacional, Qt::LeftButton);
    QCOMPARE(v->txtRFC->text(), u"XAXX010101000"_s);
    QTest::mouseClick(v->optExtranjero, Qt::LeftButton);
    QCOMPARE(v->txtRFC->text(), u"XEXX010101000"_s);
    v->txtRFC->setFocus();
    QTest::keyClick(v->txtRFC, Qt::Key_Backspace);
    Teclear(v->txtRFC, u"1"_s);
    v->txtDireccion->setFocus();
    QTRY_VERIFY(!v->optNacional->isChecked() && !v->optExtranjero->isChecked());
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmProveedores::agregar()
{
    MensajesGrabadora mensajes;
    frmProveedores *v = Abrir(u"Nuevo"_s);
    QVERIFY(v);
    Llenar(v);
    // Ñ is typed in upper case and passes the check.
    QCOMPARE(v->txtRFC->text(), u"FDS010101Ñ12"_s);
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{u"Kantelo | Proveedor Insertado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
    const qint32 clave = qint32(ValorEntero(u"SELECT MAX(PROVEEDOR) FROM PROVEEDORES"_s));
    // Untyped fields: PAIS keeps the MEXICO default, DELEGACION and TELEFONO are empty rather than
    // null, and PLAZO and OBSERVACIONES are saved as 0 and empty.
    QCOMPARE(Fila(clave), u"FERRETERA D'LA SIERRA|FDS010101Ñ12|CENTRO|MEXICO|||0|"_s);
    QCOMPARE(Textos(u"SELECT DIRECCION FROM PROVEEDORES WHERE PROVEEDOR = ?"_s, {clave}),
             QStringList{u"AV. JUáREZ 10"_s});
    // The balance of a new supplier is saved as 0.
    QCOMPARE(Saldo(clave), Decimal(0));
}

// Each row names the boxes blanked and the field whose message is expected. Blanking both Colonia
// and the name reports only the name, so the name is checked first and checking stops at the first
// failure.
void tst_frmProveedores::requeridos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("vacias");
    QTest::addColumn<QString>("campo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "colonia")) << motor << QStringList{u"txtColonia"_s} << u"Colonia"_s;
        QTest::newRow(NombreFila(motor, "nombre y colonia: solo el nombre"))
            << motor << QStringList{u"txtColonia"_s, u"txtNombreProveedor"_s} << u"NombreProveedor"_s;
        QTest::newRow(NombreFila(motor, "pais")) << motor << QStringList{u"txtPais"_s} << u"Pais"_s;
        QTest::newRow(NombreFila(motor, "rfc en blanco")) << motor << QStringList{u"txtRFC"_s} << u"RFC"_s;
    }
}

void tst_frmProveedores::requeridos()
{
    QFETCH(QStringList, vacias);
    QFETCH(QString, campo);
    MensajesGrabadora mensajes;
    frmProveedores *v = Abrir(u"Nuevo"_s);
    QVERIFY(v);
    v->show();
    Llenar(v);
    for (const QString &caja : vacias)
        v->findChild<QLineEdit *>(caja)->setText(u"   "_s);
    const qint64 antes = ValorEntero(u"SELECT COUNT(*) FROM PROVEEDORES"_s);
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"ZORVATFAC (Validando  el campo "_s + campo + u") | El campo "_s + campo + u" es requerido"_s});
    // The field's box is found as txt plus its name, e.g. txtColonia; it turns
    // MarcasCaja::Rechazado and takes the focus, nothing is inserted and the editor stays open.
    QCOMPARE(v->findChild<QLineEdit *>(u"txt"_s + campo)->palette().color(QPalette::Base), MarcasCaja::Rechazado);
    QTRY_VERIFY(v->findChild<QLineEdit *>(u"txt"_s + campo)->hasFocus());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PROVEEDORES"_s), antes);
    QVERIFY(!m_ventana.isNull());
}

void tst_frmProveedores::pegado()
{
    MensajesGrabadora mensajes;
    frmProveedores *v = Abrir(u"Nuevo"_s);
    QVERIFY(v);
    Llenar(v);
    // A paste skips the key filters: the accept looks again.
    v->txtCiudad->setText(u"león"_s);
    // GTO <MX> holds characters the check rejects, while león passes, so only Estado is reported.
    v->txtEstado->setText(u"GTO <MX>"_s);
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"ZORVATFAC (Validando  el campo Estado) | El campo Estado contiene caracteres no permitidos"_s});
    // Only GENERICO remains, so nothing was inserted.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PROVEEDORES"_s), 1);
    // Letters the filter only raises are raised in the box.
    v->txtEstado->setText(u"gto"_s);
    // Clearing the recorder leaves only the second accept's messages to compare.
    mensajes.limpiar();
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList{u"Proveedor Insertado Exitosamente"_s});
    // león was saved as LEóN and gto as GTO: the accented letter keeps its case.
    QCOMPARE(Textos(u"SELECT CIUDAD || '|' || ESTADO FROM PROVEEDORES WHERE PROVEEDOR > 1"_s),
             QStringList{u"LEóN|GTO"_s});
}

// The balance is changed to 250.5 after the editor loaded 100; the save must keep 250.5, so the
// editor's update leaves SALDO alone. The doubled space in the name is saved as one, and the
// columns not edited keep crearProveedor's values.
void tst_frmProveedores::modificarNoTocaElSaldo()
{
    const qint32 clave = crearProveedor(u"ACEROS"_s, u"100"_s);
    QVERIFY(clave > 0);
    MensajesGrabadora mensajes;
    frmProveedores *v = Abrir(u"Modificar"_s, clave);
    QVERIFY(v);
    // A purchase saved meanwhile recomputes the balance.
    QVERIFY(Ejecutar(u"UPDATE PROVEEDORES SET SALDO = ? WHERE PROVEEDOR = ?"_s, {u"250.5"_s, clave}));
    v->txtNombreProveedor->setText(u"ACEROS  DEL NORTE"_s);
    v->txtPais->setText(u"ESPAÑA"_s);
    v->TDBLimiteCred->setValor(Decimal(2000));
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Proveedor: ACEROS DEL NORTE Modificado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Saldo(clave), Decimal::Leer(u"250.5"_s));
    QCOMPARE(Fila(clave), u"ACEROS DEL NORTE|AAA010101AAA|NORTE|ESPAñA|LEON|4777654321|30|NOTA"_s);
    QCOMPARE(Decimal::Leer(Valor(u"SELECT CAST(LIMITEDECREDITO AS VARCHAR(30)) FROM PROVEEDORES WHERE PROVEEDOR = ?"_s,
                                 {clave})
                               .toString()),
             Decimal(2000));
}

void tst_frmProveedores::falloAlGuardar()
{
    const qint32 clave = crearProveedor(u"ACEROS"_s);
    QVERIFY(clave > 0);
    // Each engine gets a trigger that fails every update of PROVEEDORES: SQLite raises inside the
    // trigger, while any other driver gets a PL/pgSQL function and a row trigger calling it.
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE") {
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA BEFORE UPDATE ON PROVEEDORES BEGIN "
                         u"SELECT RAISE(ABORT, 'falla de prueba'); END"_s));
    } else {
        QVERIFY(Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falla de prueba'; "
                         u"END $$ LANGUAGE plpgsql"_s));
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA BEFORE UPDATE ON PROVEEDORES FOR EACH ROW EXECUTE FUNCTION FALLA()"_s));
    }
    const QString antes = Fila(clave);
    MensajesGrabadora mensajes;
    // errores.veces and errores.descripcion record the error window the failed save shows.
    CierreVentanaErrores errores;
    frmProveedores *v = Abrir(u"Modificar"_s, clave);
    QVERIFY(v);
    v->txtNombreProveedor->setText(u"OTRO"_s);
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    // Exactly one error window, carrying the trigger's text, followed by the retry notice; the
    // editor stays open for another try.
    QTRY_COMPARE(errores.veces, 1);
    QVERIFY(errores.descripcion.contains(u"falla de prueba"_s));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Ha ocurrido un error, intentelo nuevamente"_s});
    QVERIFY(!m_ventana.isNull());
    // No transaction is left open after the failure, and the row still equals what Fila read
    // before the attempt.
    QCOMPARE(Transaccion::Profundidad(ModEstandar::ConexionPrincipal()), 0);
    QCOMPARE(Fila(clave), antes);
}

KANTELO_PRUEBA(tst_frmProveedores)
#include "tst_frmProveedores.moc"
