/*
 * Drives the company settings window once per database engine. init resets VARSIS and SUCURSALES,
 * creates a temporary data folder with an imagenes subfolder, clears the main settings section,
 * sets session user and machine, and starts counting error windows. Each test inserts the rows it
 * needs, opens the window through ModVentanas, acts on its widgets or on scripted file dialogs,
 * and reads back what a save wrote to the database, the data folder and ModValidaAltaAteb. cleanup
 * deletes the window and fails any test but cargaFallida that showed the error window.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "ColumnasDePago.h"
#include "DialogosGuion.h"
#include "FabricaCertificados.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "company/RegistroEmpresa.h"
#include "company/frmEmpresasuc.h"
#include "core/base/Ajustes.h"
#include "core/base/BASE64.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/ModVentanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;

namespace {

const QString Nombre = u"frmEmpresasuc"_s;
// Taxpayer name and tax ID that go with the test certificate files FilaValida copies, so the
// certificate and RFC checks accept the row.
const QString Contribuyente = u"ESCUELA KEMPER URGATE SA DE CV"_s;
const QString Rfc = u"EKU9003173C9"_s;

// The open and save dialogs answer in turn from 'archivos' (none left or
// empty: a cancel).
class GuionArchivos : public DialogosGuion {
public:
    // Records every filter it is asked for, so certificado can check the picker asked for .cer
    // files, then hands out the next queued answer.
    QString AbrirArchivo(QWidget *, const QString &, const QString &, const QString &filtro) override
    {
        filtros << filtro;
        return archivos.isEmpty() ? QString() : archivos.takeFirst();
    }
    QStringList archivos;
    QStringList filtros;
};

// Names a background by its MarcasCaja mark so checks read as words; any other colour falls back
// to its '#rrggbb' name. Inactivo takes the control, so it is compared last.
QString Color(const QWidget *control)
{
    const QColor c = Fondo(control);
    if (c == MarcasCaja::Faltante)
        return u"faltante"_s;
    if (c == MarcasCaja::Rechazado)
        return u"rechazado"_s;
    if (c == MarcasCaja::Blanco)
        return u"blanco"_s;
    return c == MarcasCaja::Inactivo(control) ? u"inactivo"_s : c.name();
}

// "control.propiedad=valor" for the properties the load sets.
QString Leer(const QWidget *ventana, const QString &control, const QString &propiedad)
{
    // A missing control reads as '<no existe>', so the list comparison fails on a readable line
    // instead of a null access.
    const QWidget *w = ventana->findChild<QWidget *>(control);
    if (!w)
        return u"<no existe>"_s;
    QString valor;
    if (propiedad == u"text")
        valor = MarcasCaja::TextoDe(w);
    else if (propiedad == u"color")
        valor = Color(w);
    else if (propiedad == u"checked")
        valor = qobject_cast<const QAbstractButton *>(w)->isChecked() ? u"1"_s : u"0"_s;
    else if (propiedad == u"enabled")
        valor = w->isEnabled() ? u"1"_s : u"0"_s;
    else if (propiedad == u"visible")
        valor = w->isHidden() ? u"0"_s : u"1"_s;
    else if (propiedad == u"index")
        valor = QString::number(qobject_cast<const QComboBox *>(w)->currentIndex());
    return control + u'.' + propiedad + u'=' + valor;
}

} // namespace

// The company settings window: what its load shows for each stored value,
// typing into its boxes, its switches, presets and pickers, the order of
// its checks, and saves through its button read back from the database and
// the data folder.
class tst_frmEmpresasuc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cases read the authority's published files.
    void initTestCase() { USAR_ARCHIVOS_SAT(); }
    void init();
    void cleanup();
    void cargar_data();
    void cargar();
    void cargaFallida_data() { AgregarMotores(); }
    void cargaFallida();
    void baseNueva_data() { AgregarMotores(); }
    void baseNueva();
    void sucursales_data() { AgregarMotores(); }
    void sucursales();
    void teclear_data();
    void teclear();
    void colorAlSalir_data() { AgregarMotores(); }
    void colorAlSalir();
    void sinSerie_data() { AgregarMotores(); }
    void sinSerie();
    void proveedores_data() { AgregarMotores(); }
    void proveedores();
    void formatoImagenes_data() { AgregarMotores(); }
    void formatoImagenes();
    void comprobaciones_data();
    void comprobaciones();
    void configuraRFC_data() { AgregarMotores(); }
    void configuraRFC();
    void certificado_data();
    void certificado();
    void actualizar_data() { AgregarMotores(); }
    void actualizar();
    void primeraVez_data();
    void primeraVez();
    void textosTalCual_data() { AgregarMotores(); }
    void textosTalCual();
    void menu_data() { AgregarMotores(); }
    void menu();

private:
    // Returns null when the window is missing or of another type, which each QVERIFY(Abrir())
    // catches.
    frmEmpresasuc *Abrir();
    void FilaValida();
    // Warns on a missing name rather than failing, and returns null.
    template <class T = QLineEdit> T *Control(const QString &nombre)
    {
        T *control = m_ventana->findChild<T *>(nombre);
        if (!control)
            qWarning() << "no existe" << nombre;
        return control;
    }
    // Waits up to 2 s for the window to delete itself after a save or failed load.
    bool Cerrada()
    {
        return QTest::qWaitFor([this] { return m_ventana.isNull(); }, 2000);
    }
    // Path inside the temporary data folder, where the window finds the key, certificate and
    // images.
    QString Datos(const QString &nombre) const { return QDir(m_datos->path()).filePath(nombre); }

    BaseDePrueba m_base;
    QPointer<frmEmpresasuc> m_ventana;
    // Recreated in init and reset in cleanup, so files never carry over between rows.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Counts error windows; cleanup requires zero outside cargaFallida.
    std::unique_ptr<CierreVentanaErrores> m_ventanaErrores;
};

void tst_frmEmpresasuc::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // The column helpers can fail the test themselves; checking currentTestFailed stops init
    // before rows are deleted from a half-prepared base.
    AgregarColumnasDeEmpresa();
    AgregarColumnasDePago();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
    QVERIFY(QDir(m_datos->path()).mkpath(u"imagenes"_s));
    // Removes stored settings so the window starts from its defaults each row.
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal);
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    RegistroEmpresa::RegistrarVentanas();
    // Created last, so nothing from the setup above is counted.
    m_ventanaErrores = std::make_unique<CierreVentanaErrores>();
}

void tst_frmEmpresasuc::cleanup()
{
    // The guarded pointer's data is null if the window already closed itself, and deleting null
    // does nothing.
    delete m_ventana.data();
    CerrarYQuitar({Nombre});
    // Only the failing load may show the error window.
    if (m_ventanaErrores && QByteArray(QTest::currentTestFunction()) != "cargaFallida")
        QCOMPARE(m_ventanaErrores->veces, 0);
    m_ventanaErrores.reset();
    ModEstandar::UsuarioSesion.clear();
    ModEstandar::NombreEquipo.clear();
    m_datos.reset();
    m_base.Limpiar();
}

frmEmpresasuc *tst_frmEmpresasuc::Abrir()
{
    m_ventana = qobject_cast<frmEmpresasuc *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

// A row a save accepts as it stands, with the authority's test seal files
// in the data folder, and branch 1.
void tst_frmEmpresasuc::FilaValida()
{
    // CONTRAS is stored base64-encoded, the form the load decodes (see cargar's decoded-password
    // case); SELLO and ARCHCERTIFICADO name the files copied next.
    QVERIFY(Ejecutar(
        u"INSERT INTO VARSIS (EMPRESA, CONTRIBUYENTE, DENOMINACION, DIRECCION, COLONIA, CIUDAD, DELEGACION, "
        u"ESTADO, PAIS, CP, RFC, SELLO, ARCHCERTIFICADO, CERTIFICADO, CONTRAS, VEXISTENCIAS, PROVEEDORCORREO, "
        u"USUARIOREC, FacAtrAdquirente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {u"PAPELERIA"_s, Contribuyente, u"ESCUELA KEMPER URGATE"_s, u"AV JUAREZ 10"_s, u"CENTRO"_s, u"LEON"_s,
         u"LEON"_s, u"GUANAJUATO"_s, u"MEXICO"_s, u"37000"_s, Rfc, u"EKU9003173C9.key"_s,
         u"EKU9003173C9.cer"_s, u"30001000000500003416"_s, BASE64::CodificarBase64(u"12345678a"_s), u"SI"_s,
         u"Otro"_s, u"recusr"_s, u"SI"_s}));
    // Copied under the names stored in SELLO and ARCHCERTIFICADO so the window finds them in the
    // data folder.
    QVERIFY(QFile::copy(F::KeySAT(), Datos(u"EKU9003173C9.key"_s)));
    QVERIFY(QFile::copy(F::CerSAT(), Datos(u"EKU9003173C9.cer"_s)));
    // One branch makes the window open in update mode, opcion 2; primeraVez deletes it to get
    // opcion 1.
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, SERIEFACTURA, IVA) VALUES "
                     u"('1', 'MATRIZ', 'FA', 16)"_s));
}

// Each case changes one column of a baseline row and lists the 'control.property=value' lines the
// load must produce; only the listed properties are read, so a case checks just what it names.
void tst_frmEmpresasuc::cargar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QStringList>("esperado");
    // A default QVariant binds as SQL NULL.
    const QVariant nulo;
    // The cases show, for example, that ' SI ' checks chkExistencias but 'si' does not, so the
    // load trims and compares case-sensitively; 'mensual' leaves cboPlazo at -1 for the same
    // reason, while NULL selects index 0.
    const struct {
        const char *caso;
        QString columna;
        QVariant valor;
        QStringList esperado;
    } casos[] = {
        {"marcada nula", u"CIUDAD"_s, nulo, {u"txtCiudad.text="_s, u"txtCiudad.color=faltante"_s}},
        {"marcada vacia", u"CIUDAD"_s, u""_s, {u"txtCiudad.text="_s, u"txtCiudad.color=blanco"_s}},
        {"marcada con texto", u"CIUDAD"_s, u"LEON"_s, {u"txtCiudad.text=LEON"_s, u"txtCiudad.color=blanco"_s}},
        {"llena nula no pinta", u"USUARIOPAC"_s, nulo, {u"txtUserPac.text="_s}},
        {"llena pinta blanco", u"USUARIOPAC"_s, u"pac"_s, {u"txtUserPac.text=pac"_s, u"txtUserPac.color=blanco"_s}},
        {"contrasena decodificada", u"CONTRAS"_s, BASE64::CodificarBase64(u"12345678a"_s),
         {u"txtContraseña.text=12345678a"_s, u"txtContraseña.color=blanco"_s}},
        {"contrasena nula", u"CONTRAS"_s, nulo, {u"txtContraseña.text="_s}},
        {"existencias SI con blancos", u"VEXISTENCIAS"_s, u" SI "_s, {u"chkExistencias.checked=1"_s}},
        {"existencias si minuscula", u"VEXISTENCIAS"_s, u"si"_s, {u"chkExistencias.checked=0"_s}},
        {"existencias NO", u"VEXISTENCIAS"_s, u"NO"_s, {u"chkExistencias.checked=0"_s}},
        {"existencias nula", u"VEXISTENCIAS"_s, nulo, {u"chkExistencias.checked=0"_s}},
        {"plazo en minusculas", u"PPLAZO"_s, u"mensual"_s, {u"cboPlazo.index=-1"_s}},
        {"plazo nulo es Ninguno", u"PPLAZO"_s, nulo, {u"cboPlazo.index=0"_s}},
        {"plazo anual", u"PPLAZO"_s, u"Anual"_s, {u"cboPlazo.index=6"_s}},
        {"desglose 2", u"DESGLOCE"_s, 2, {u"chckDesgloce.checked=1"_s}},
        {"desglose nulo", u"DESGLOCE"_s, nulo, {u"chckDesgloce.checked=0"_s}},
        {"proveedor nulo es Otro", u"PROVEEDORCORREO"_s, nulo, {u"CmbProveedor.text=Otro"_s}},
        {"proveedor sin preajuste", u"PROVEEDORCORREO"_s, u"Gmail"_s,
         {u"CmbProveedor.text=Gmail"_s, u"txtServer.text="_s, u"txtPuerto.text="_s}},
        {"logotipo ausente",
         u"LOGOTIPO"_s,
         u"falta.png"_s,
         {u"txtlogo.text=falta.png"_s, u"Chcklogo.checked=1"_s, u"txtlogo.enabled=1"_s, u"txtlogo.color=blanco"_s,
          u"CmdBuscarLogo.enabled=1"_s, u"lblErrorLogotipo.visible=1"_s, u"imgErrorLogo.visible=1"_s,
          u"lblErrorPromociones.visible=0"_s}},
        {"logotipo vacio",
         u"LOGOTIPO"_s,
         u""_s,
         {u"Chcklogo.checked=0"_s, u"txtlogo.enabled=0"_s, u"txtlogo.color=inactivo"_s,
          u"lblErrorLogotipo.visible=0"_s}},
        {"servicio con leyenda",
         u"TSERVICIO"_s,
         u"UN AÑO"_s,
         {u"txtServicio.text=UN AÑO"_s, u"chckServicio.checked=1"_s, u"txtServicio.enabled=1"_s}},
        {"garantia vacia", u"TGARANTIA"_s, u""_s, {u"chckGarantia.checked=0"_s, u"txtGarantia.enabled=0"_s}},
        {"pagare enciende el interes", u"PAGARE"_s, 1, {u"chckPagare.checked=1"_s, u"txtPinteres.enabled=1"_s, u"cboPlazo.enabled=1"_s}},
        {"sin pagare", u"PAGARE"_s, 0, {u"chckPagare.checked=0"_s, u"txtPinteres.enabled=0"_s}},
        {"sin servidor de correo",
         u"DOMINIO"_s,
         nulo,
         {u"chckip.checked=0"_s, u"txtServer.enabled=0"_s, u"CmbProveedor.enabled=0"_s, u"txtEmail.color=inactivo"_s}},
        {"limite de dias", u"LIMITEDIA"_s, 5, {u"txtLimiteDia.text=5"_s}},
        {"interes", u"PINTERES"_s, u"2.5"_s, {u"txtPinteres.text=2.5"_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &c : casos)
            QTest::newRow(NombreFila(motor, c.caso)) << motor << c.columna << c.valor << c.esperado;
}

void tst_frmEmpresasuc::cargar()
{
    QFETCH(QString, columna);
    QFETCH(QVariant, valor);
    QFETCH(QStringList, esperado);
    // Baseline row with a non-default value in every column the cases touch, so each change shows;
    // PPLAZO 'Semanal' differs from both 'Anual' and NULL, and 'Yahoo' from 'Gmail' and NULL.
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (EMPRESA, CIUDAD, USUARIOPAC, CONTRAS, VEXISTENCIAS, PPLAZO, DESGLOCE, "
                     u"PROVEEDORCORREO, LOGOTIPO, TSERVICIO, TGARANTIA, PAGARE, DOMINIO, LIMITEDIA, PINTERES) "
                     u"VALUES ('E', 'X', 'x', NULL, 'SI', 'Semanal', 0, 'Yahoo', NULL, NULL, 'G', 0, NULL, 1, 0)"_s));
    // The column's name comes from the table above, never from outside.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET "_s + columna + u" = ?"_s, {valor}));
    QVERIFY(Abrir());
    QStringList visto;
    for (const QString &linea : esperado) {
        // 'txtlogo.enabled=1' splits into control 'txtlogo' and property 'enabled'; the value part
        // is dropped and read afresh by Leer.
        const QString control = linea.section(u'.', 0, 0);
        const QString propiedad = linea.section(u'.', 1).section(u'=', 0, 0);
        visto << Leer(m_ventana, control, propiedad);
    }
    // Comparing whole lists shows every mismatched line of a case at once.
    QCOMPARE(visto, esperado);
}

void tst_frmEmpresasuc::cargaFallida()
{
    FilaValida();
    // Without the branch table the load cannot read the branches.
    QVERIFY(Ejecutar(u"DROP TABLE SUCURSALES"_s));
    // Present so any message the failure raises is captured instead of shown.
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventanaErrores->veces, 1);
    // Blank boxes from a failed read can never be saved over the row.
    QVERIFY(!m_ventana->isEnabled());
    // The window then closes itself.
    QVERIFY(Cerrada());
    // The stored company row is untouched.
    QCOMPARE(Valor(u"SELECT EMPRESA FROM VARSIS"_s).toString(), u"PAPELERIA"_s);
}

void tst_frmEmpresasuc::baseNueva()
{
    QVERIFY(Abrir());
    // With no VARSIS row the window opens in insert mode, opcion 1, with existences and breakdown
    // checked and the logo off.
    QCOMPARE(m_ventana->opcion, 1);
    QVERIFY(m_ventana->chkExistencias->isChecked());
    QVERIFY(m_ventana->chckDesgloce->isChecked());
    QVERIFY(!m_ventana->Chcklogo->isChecked());
    QCOMPARE(m_ventana->txtEmpresa->text(), QString());
    QCOMPARE(m_ventana->DataGridSucursales->model()->rowCount(), 0);
    QVERIFY(!m_ventana->TabContribuyente->isTabVisible(3));

    // A row without a branch still makes a first save.
    delete m_ventana.data();
    // A company row with no branch still opens in insert mode and loads its RFC.
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (EMPRESA, RFC) VALUES ('E', ?)"_s, {Rfc}));
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->opcion, 1);
    QCOMPARE(m_ventana->txtRFC->text(), Rfc);
}

void tst_frmEmpresasuc::sucursales()
{
    // Branch '2' is inserted first, so the grid order below comes from sorting, not from
    // insertion; branch 1 has a NULL invoice series and IVA.
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, CIUDAD, ESTADO, SERIEFACTURA, "
                     u"SERIENOTACREDITO, SERIENOTACARGO, IVA) VALUES ('2', 'DOS', 'LEON', 'GTO', 'FB', 'NB', NULL, 8), "
                     u"('1', 'UNO', 'CELAYA', 'GTO', NULL, 'NA', 'CA', NULL)"_s));
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->opcion, 2);
    // The series of the first branch; NULL gives empty boxes and a rate of 0.
    QCOMPARE(m_ventana->txtSerieFactura->text(), QString());
    QCOMPARE(m_ventana->txtnotadecredito->text(), u"NA"_s);
    QCOMPARE(m_ventana->txtSerieNCA->text(), u"CA"_s);
    QCOMPARE(m_ventana->TDBNImpuesto->value(), 0);
    // Writing nothing into an empty box changes nothing: no series is chosen.
    QVERIFY(!m_ventana->Option1->isChecked());
    // Fills the grid with one 'branch|name|city|state' row per branch.
    m_ventana->VisualizarGridSucursales();
    QCOMPARE(FilasDe(m_ventana->DataGridSucursales), (QStringList{u"1|UNO|CELAYA|GTO"_s, u"2|DOS|LEON|GTO"_s}));
    // Every activation reads the branches again.
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES ('3', 'TRES')"_s));
    // A synthetic WindowActivate is enough to trigger the reread; the wait allows for it to be
    // deferred.
    QEvent activar(QEvent::WindowActivate);
    QApplication::sendEvent(m_ventana, &activar);
    QVERIFY(QTest::qWaitFor([this] { return m_ventana->DataGridSucursales->model()->rowCount() == 3; }, 2000));
    // Column 1 holds the names, in branch order 1, 2, 3.
    QCOMPARE(FilasDe(m_ventana->DataGridSucursales, 1), (QStringList{u"UNO"_s, u"DOS"_s, u"TRES"_s}));
}

void tst_frmEmpresasuc::teclear_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("queda");
    // Examples: 'añá,. b' in the city keeps ñ, upper-cased to Ñ, drops á and the comma, leaving
    // 'AÑ. B'; the server box turns Ñ into N but keeps ñ, and drops '_' and ':'.
    const struct {
        const char *caso, *caja;
        QString tecleado, queda;
    } casos[] = {
        {"ciudad: mayusculas, enie, sin acento ni coma", "txtCiudad", u"añá,. b"_s, u"AÑ. B"_s},
        {"estado: sin digitos", "txtEstado", u"gto 1"_s, u"GTO "_s},
        {"serie: solo letras", "txtSerieFactura", u"a1- bñ"_s, u"ABÑ"_s},
        {"servidor: Ñ como N, ñ pasa", "txtServer", u"Ññ_:a.mx"_s, u"Nña.mx"_s},
        {"correo: arroba y tilde", "txtEmail", u"a@b ~,.mx"_s, u"a@b~.mx"_s},
        {"interes: puntos", "txtPinteres", u"1.2.3,"_s, u"1.2.3"_s},
        {"denominacion: todo en mayusculas", "txtDenominacion", u"añ1,'"_s, u"AÑ1,'"_s},
        {"telefono: solo digitos", "txtTelefono", u"47a7"_s, u"477"_s},
        {"leyenda: mayusculas filtradas", "txtServicio", u"un año, 2"_s, u"UN AÑO 2"_s},
        {"cuenta PAC: cualquier tecla", "txtUserPac", u"Us'r ñ"_s, u"Us'r ñ"_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &c : casos)
            QTest::newRow(NombreFila(motor, c.caso)) << motor << c.caja << c.tecleado << c.queda;
}

void tst_frmEmpresasuc::teclear()
{
    QFETCH(QString, caja);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    // PAGARE, DOMINIO and TSERVICIO make the interest, mail and service boxes load enabled so they
    // accept keys.
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (EMPRESA, PAGARE, DOMINIO, REMITENTE, PUERTOCORREO, TSERVICIO) "
                     u"VALUES ('E', 1, 'smtp', '', '25', 'X')"_s));
    QVERIFY(Abrir());
    QWidget *control = m_ventana->findChild<QWidget *>(caja);
    QVERIFY(control);
    // txtServicio is a plain text edit; every other box here is a line edit.
    if (auto *linea = qobject_cast<QLineEdit *>(control))
        linea->clear();
    else
        qobject_cast<QPlainTextEdit *>(control)->clear();
    // Boxes were cleared first so loaded text does not come before the typed one.
    Teclear(control, tecleado);
    QCOMPARE(MarcasCaja::TextoDe(control), queda);
}

void tst_frmEmpresasuc::colorAlSalir()
{
    // CIUDAD empty and DIRECCION NULL: per cargar, an empty value loads white and NULL loads
    // missing.
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (EMPRESA, CIUDAD, DIRECCION) VALUES ('E', '', NULL)"_s));
    QVERIFY(Abrir());
    m_ventana->show();
    // Focus changes need an active window for the leave events to fire.
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    // Empty text but white after the load; leaving it marks it.
    QLineEdit *ciudad = m_ventana->txtCiudad;
    QCOMPARE(Color(ciudad), u"blanco"_s);
    ciudad->setFocus();
    m_ventana->txtEmpresa->setFocus();
    QCOMPARE(Color(ciudad), u"faltante"_s);
    // A key paints it white at once, even one the filter swallows.
    ciudad->setFocus();
    Teclear(ciudad, u","_s);
    QCOMPARE(ciudad->text(), QString());
    QCOMPARE(Color(ciudad), u"blanco"_s);
    // Blanks are content.
    Teclear(ciudad, u" "_s);
    m_ventana->txtEmpresa->setFocus();
    QCOMPARE(Color(ciudad), u"blanco"_s);
    // Boxes without the rule keep their colour.
    m_ventana->txtReferencia->setFocus();
    m_ventana->txtEmpresa->setFocus();
    // The reference box has no rule, so after being entered and left it still matches the fax box.
    QCOMPARE(Color(m_ventana->txtReferencia), Color(m_ventana->txtFax));
}

void tst_frmEmpresasuc::sinSerie()
{
    // Only a branch row, no company row; the series boxes load from branch 1.
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIENOTACREDITO, SERIENOTACARGO) "
                     u"VALUES ('1', 'FA', 'NC', 'CA')"_s));
    QVERIFY(Abrir());
    QVERIFY(!m_ventana->Option1->isChecked());
    // Emptying the invoice series selects its no-series option, but emptying the credit note box
    // leaves Option2 off.
    m_ventana->txtSerieFactura->setText(QString());
    QVERIFY(m_ventana->Option1->isChecked());
    m_ventana->txtnotadecredito->setText(QString());
    QVERIFY(!m_ventana->Option2->isChecked());
    // One choice at a time; choosing empties its box.
    m_ventana->Option3->click();
    QCOMPARE(m_ventana->txtSerieNCA->text(), QString());
    QVERIFY(m_ventana->Option3->isChecked());
    QVERIFY(!m_ventana->Option1->isChecked());
    // Typing a series takes the choice back; emptying the box again does not restore it.
    m_ventana->txtSerieNCA->setText(u"CB"_s);
    QVERIFY(!m_ventana->Option3->isChecked());
    m_ventana->txtSerieNCA->setText(QString());
    QVERIFY(!m_ventana->Option3->isChecked());
}

void tst_frmEmpresasuc::proveedores()
{
    // A custom server with authentication and SSL, so the presets below visibly replace these
    // values.
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (EMPRESA, DOMINIO, REMITENTE, PUERTOCORREO, REQUIEREAUTENTICACION, "
                     u"USUARIOCORREO, PASSWORDCORREO, SSL) VALUES ('E', 'mi.smtp', 'a@b.mx', '26', 1, 'u', 'p', 1)"_s));
    QVERIFY(Abrir());
    QVERIFY(m_ventana->chckAutenticacion->isChecked());
    QVERIFY(m_ventana->ChkSSL->isEnabled());
    QComboBox *combo = m_ventana->CmbProveedor;
    // Mimics a user pick: sets the editable text, selects the matching item if one exists, and
    // emits activated, which the window reacts to; a text not in the list emits -1.
    const auto elegir = [combo](const QString &texto) {
        combo->setEditText(texto);
        const int indice = combo->findText(texto);
        if (indice >= 0)
            combo->setCurrentIndex(indice);
        Q_EMIT combo->activated(indice);
    };
    elegir(u"Gmail"_s);
    QCOMPARE(m_ventana->txtServer->text(), u"smtp.gmail.com"_s);
    QCOMPARE(m_ventana->txtPuerto->text(), u"465"_s);
    QVERIFY(m_ventana->ChkSSL->isChecked());
    // Otro clears the server, sets port 25 and turns authentication and SSL off and disabled,
    // greying the mail user box.
    elegir(u"Otro"_s);
    QCOMPARE(m_ventana->txtServer->text(), QString());
    QCOMPARE(m_ventana->txtPuerto->text(), u"25"_s);
    QVERIFY(!m_ventana->chckAutenticacion->isChecked());
    QVERIFY(!m_ventana->ChkSSL->isChecked());
    QVERIFY(!m_ventana->txtUsuarioCorreo->isEnabled());
    QVERIFY(!m_ventana->ChkSSL->isEnabled());
    QCOMPARE(Color(m_ventana->txtUsuarioCorreo), u"inactivo"_s);
    // A name outside the list keeps the port left by Otro.
    elegir(u"Mi proveedor"_s);
    QCOMPARE(m_ventana->txtPuerto->text(), u"25"_s);
    // Switching the sender off empties the port.
    m_ventana->chckip->setChecked(false);
    QCOMPARE(m_ventana->txtPuerto->text(), QString());
    QVERIFY(!m_ventana->txtServer->isEnabled());
    // The mail subject stays editable with the sender off.
    QVERIFY(m_ventana->TxtAsuntoCorreo->isEnabled());
}

void tst_frmEmpresasuc::formatoImagenes()
{
    QVERIFY(Abrir());
    m_ventana->show();
    // Clicking an image opens a child window named frmFormatoImagenes whose labels hold the size
    // notes.
    QTest::mouseClick(m_ventana->Image3, Qt::LeftButton);
    auto *informacion = m_ventana->findChild<QWidget *>(u"frmFormatoImagenes"_s);
    QVERIFY(informacion);
    QVERIFY(informacion->isVisible());
    QVERIFY(informacion->findChild<QLabel *>() != nullptr);
    QStringList textos;
    for (QLabel *l : informacion->findChildren<QLabel *>())
        textos << l->text();
    QVERIFY(textos.contains(u"576 Pixeles (20.32cm)"_s));
    // A second click brings the same window forward.
    QTest::mouseClick(m_ventana->Image2, Qt::LeftButton);
    QCOMPARE(m_ventana->findChildren<QWidget *>(u"frmFormatoImagenes"_s).size(), 1);
    // Guarded so the wait can see the child delete itself after Cerrar.
    QPointer<QWidget> vigilada = informacion;
    informacion->findChild<QPushButton *>(u"cmdCerrar"_s)->click();
    QVERIFY(QTest::qWaitFor([&] { return vigilada.isNull(); }, 2000));
}

void tst_frmEmpresasuc::comprobaciones_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<QString>("enfocada");
    const QString aviso = Senas(Mensajes::Icono::Exclamacion);
    // Each case makes one change to a row that would save, and lists the messages the save shows
    // with their icon marks from Senas, and the box that must be marked rejected and focused; an
    // empty enfocada checks no box.
    const struct {
        const char *caso;
        QStringList vistos;
        QString enfocada;
    } casos[] = {
        {"empresa y denominacion vacias", {u"Kantelo | El campo Empresa es requerido"_s}, u"txtEmpresa"_s},
        {"denominacion vacia", {u"Kantelo | El campo Denominacion es requerido"_s}, u"txtDenominacion"_s},
        {"cp antes que delegacion", {u"Kantelo | El campo CP es requerido"_s}, u"txtCP"_s},
        {"llave vacia", {u"Kantelo | El campo llave es requerido"_s}, u"txtllave"_s},
        {"contrasena incorrecta",
         {u"Generador de Sello | La contraseña no corresponde al archivo key"_s + Senas(Mensajes::Icono::Informacion),
          u"Kantelo | A ocurrido un error en su certificado, archivo key o contraseña"_s +
              Senas(Mensajes::Icono::Ninguno)},
         QString()},
        {"cp corto", {u"Kantelo | El campo CP debe ser de 5 digitos"_s}, u"txtCP"_s},
        {"rfc en minusculas", {u"Kantelo | Configuracíon del RFC no valida"_s}, u"txtRFC"_s},
        {"interes cero", {u"Validacion de Pagare | Debe Ingresar el Valor de Porcentaje de Interes"_s}, u"txtPinteres"_s},
        {"interes no numerico", {u"Validacion de Pagare | Debe Ingresar el Valor de Porcentaje de Interes"_s},
         u"txtPinteres"_s},
        {"correo mal escrito", {u"Kantelo | El campo Email esta mal escrito o es incorrecto"_s}, QString()},
        {"autenticacion sin servidor",
         {u"Ventana de Confirmacion de Datos | Si usa Autenticacion de Correo, debe Especificar el Servidor SMTP de "
          u"Correo y el Correo Saliente"_s +
          Senas(Mensajes::Icono::Informacion)},
         QString()},
        {"servidor sin puerto",
         {u"Ventana de confirmacion de datos | Debe especificar el puerto del Servidor SMTP"_s +
          Senas(Mensajes::Icono::Informacion)},
         QString()},
        {"usuario de correo vacio", {u"Kantelo | El campo UsuarioCorreo es requerido"_s}, u"txtUsuarioCorreo"_s},
        {"leyenda vacia", {u"Kantelo | El campo Servicio es requerido"_s}, u"txtServicio"_s},
        {"logotipo ausente", {u"Logotipo de Imagen | La Ruta Especificada en el Logotipo No es Correcta"_s}, u"txtlogo"_s},
        // The good logo before it is painted white again.
        {"promociones ausentes",
         {u"Imagen para Promociones | La Ruta Especificada en la Imagen Promociones No es Correcta"_s},
         u"txtPromociones"_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &c : casos)
            QTest::newRow(NombreFila(motor, c.caso)) << motor << QString::fromLatin1(c.caso) << c.vistos << c.enfocada;
}

void tst_frmEmpresasuc::comprobaciones()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, vistos);
    QFETCH(QString, enfocada);
    // Starts from a row that would save, so each case fails only on its own change.
    FilaValida();
    // These two bad values must come from the stored row, since the load, not typing, puts them in
    // the boxes.
    if (caso == u"rfc en minusculas")
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'eku9003173C9'"_s));
    if (caso == u"logotipo ausente")
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET LOGOTIPO = 'falta.png'"_s));
    QVERIFY(Abrir());
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    frmEmpresasuc &v = *m_ventana;
    if (caso == u"empresa y denominacion vacias") {
        v.txtEmpresa->clear();
        v.txtDenominacion->clear();
    } else if (caso == u"denominacion vacia") {
        // Blanks only, so the required check must trim.
        v.txtDenominacion->setText(u"   "_s);
    } else if (caso == u"cp antes que delegacion") {
        // Both emptied, but only the CP message comes: CP is checked before the delegation.
        v.txtCP->clear();
        v.txtDelegacion->clear();
    } else if (caso == u"llave vacia") {
        v.txtllave->clear();
        // CP also made short, yet only the key message comes: the key is checked before the CP
        // length.
        v.txtCP->setText(u"370"_s);
    } else if (caso == u"contrasena incorrecta") {
        v.txtContraseña->setText(u"87654321b"_s);
        // Same here: the password check runs before the CP length, and its failure shows two
        // messages.
        v.txtCP->setText(u"370"_s);
    } else if (caso == u"cp corto") {
        v.txtCP->setText(u"3700"_s);
    } else if (caso.startsWith(u"interes")) {
        v.chckPagare->setChecked(true);
        // '1.2.3' passes the interest filter, as teclear shows, but is no number, and gives the
        // same message as 0.
        v.txtPinteres->setText(caso.endsWith(u"cero") ? u"0"_s : u"1.2.3"_s);
    } else if (caso == u"correo mal escrito") {
        v.chckip->setChecked(true);
        v.txtServer->setText(u"smtp.x.mx"_s);
        v.txtEmail->setText(u"a@b.c"_s);
    } else if (caso == u"autenticacion sin servidor") {
        v.chckAutenticacion->setChecked(true);
    } else if (caso == u"servidor sin puerto") {
        v.chckip->setChecked(true);
        v.txtServer->setText(u"smtp.x.mx"_s);
        v.txtEmail->setText(u"a@b.mx"_s);
    } else if (caso == u"usuario de correo vacio") {
        v.chckip->setChecked(true);
        v.txtServer->setText(u"smtp.x.mx"_s);
        v.txtEmail->setText(u"a@b.mx"_s);
        v.txtPuerto->setText(u"25"_s);
        v.chckAutenticacion->setChecked(true);
    } else if (caso == u"leyenda vacia") {
        v.chckServicio->setChecked(true);
    } else if (caso == u"promociones ausentes") {
        v.Chcklogo->setChecked(true);
        GuionArchivos guion;
        // The logo picker gets an existing file; the logo check accepts it, so promotions fail
        // next.
        guion.archivos << F::CerSAT();
        v.CmdBuscarLogo->click();
        // Painted missing by hand; white after the save shows the logo passed its check before
        // promotions failed.
        MarcasCaja::Pintar(v.txtlogo, MarcasCaja::Faltante);
        v.chckPromociones->setChecked(true);
        v.txtPromociones->setText(u"falta.png"_s);
    }
    // Snapshot of three stored columns, to show the failed save wrote nothing.
    QString antes = Valor(u"SELECT EMPRESA || CP || COALESCE(CONTRAS, '') FROM VARSIS"_s).toString();
    MensajesGrabadora mensajes;
    v.CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), vistos);
    QVERIFY(!m_ventana.isNull());
    if (!enfocada.isEmpty()) {
        QWidget *marcada = v.findChild<QWidget *>(enfocada);
        QCOMPARE(Color(marcada), u"rechazado"_s);
        // The RFC box is shown, not edited: it cannot take the focus.
        if (marcada->isEnabled())
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), enfocada);
    }
    if (caso == u"promociones ausentes")
        QCOMPARE(Color(v.txtlogo), u"blanco"_s);
    QCOMPARE(Valor(u"SELECT EMPRESA || CP || COALESCE(CONTRAS, '') FROM VARSIS"_s).toString(), antes);
    // Only a successful save writes QUIEN, and FilaValida leaves it NULL.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS WHERE QUIEN IS NOT NULL"_s), 0);
}

// The shape every tax ID box shares, with this window's own message.
void tst_frmEmpresasuc::configuraRFC()
{
    QVERIFY(Abrir());
    for (const CasoRFC &caso : casosRFC()) {
        MensajesGrabadora mensajes;
        // ConfiguraRFC returns true when the RFC is wrong, so its result is compared with the
        // negated validity.
        QVERIFY2(m_ventana->ConfiguraRFC(caso.rfc) == !caso.valido, caso.nombre);
        QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
                 caso.valido ? QStringList() : QStringList{u"Kantelo | Configuracíon del RFC no valida"_s});
        QCOMPARE(Color(m_ventana->txtRFC), caso.valido ? u"blanco"_s : u"rechazado"_s);
    }
}

void tst_frmEmpresasuc::certificado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "del contribuyente")) << motor << u"bueno"_s;
        QTest::newRow(NombreFila(motor, "de otro RFC")) << motor << u"ajeno"_s;
        // An empty case makes the picker answer with a cancel.
        QTest::newRow(NombreFila(motor, "cancelado")) << motor << QString();
    }
}

void tst_frmEmpresasuc::certificado()
{
    QFETCH(QString, caso);
    FilaValida();
    // Old values, so a rejected or cancelled pick can be seen to leave them.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET CERTIFICADO = '1', ARCHCERTIFICADO = 'viejo.cer'"_s));
    QTemporaryDir fabrica;
    QString elegido;
    if (caso == u"bueno") {
        elegido = F::CerSAT();
    } else if (caso == u"ajeno") {
        F::Opciones opciones;
        // A key and certificate pair for another taxpayer in a temporary folder; the certificate
        // is read from ajeno.cer.
        QVERIFY(F::Crear(fabrica.filePath(u"ajeno"_s), opciones, F::PasswordSAT));
        elegido = fabrica.filePath(u"ajeno.cer"_s);
    }
    QVERIFY(Abrir());
    GuionArchivos guion;
    guion.archivos << elegido;
    MensajesGrabadora mensajes;
    m_ventana->Command2->click();
    QCOMPARE(guion.filtros, QStringList{u"Archivo de Certificado (*.cer)"_s});
    if (caso == u"bueno") {
        QCOMPARE(mensajes.textos(), QStringList());
        QCOMPARE(m_ventana->TxtCertificado->text(), u"30001000000500003416"_s);
        QCOMPARE(m_ventana->TxtArchiCerti->text(), QFileInfo(F::CerSAT()).fileName());
        // RutaCertificado holds the full picked path, set only when the certificate is accepted.
        QCOMPARE(m_ventana->RutaCertificado, F::CerSAT());
    } else {
        // A foreign certificate shows a message; a cancel shows none.
        QCOMPARE(mensajes.textos().isEmpty(), caso.isEmpty());
        QCOMPARE(m_ventana->TxtCertificado->text(), u"1"_s);
        QCOMPARE(m_ventana->TxtArchiCerti->text(), u"viejo.cer"_s);
        QCOMPARE(m_ventana->RutaCertificado, QString());
    }
}

void tst_frmEmpresasuc::actualizar()
{
    FilaValida();
    // The stored key file is gone, so the save must copy the newly picked one into the data
    // folder.
    QVERIFY(QFile::remove(Datos(u"EKU9003173C9.key"_s)));
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->opcion, 2);
    // New key and certificate chosen with the pickers, a logo and a mail server.
    GuionArchivos guion;
    // Queue order matches the clicks: key for Command1, certificate for Command2, then the
    // certificate file again as the logo.
    guion.archivos << F::KeySAT() << F::CerSAT() << F::CerSAT();
    m_ventana->Command1->click();
    m_ventana->Command2->click();
    m_ventana->Chcklogo->setChecked(true);
    m_ventana->CmdBuscarLogo->click();
    QCOMPARE(m_ventana->txtlogo->text(), QFileInfo(F::CerSAT()).fileName());
    m_ventana->chckip->setChecked(true);
    m_ventana->txtServer->setText(u"smtp.x.mx"_s);
    m_ventana->txtEmail->setText(u"ventas@x.mx"_s);
    m_ventana->txtPuerto->setText(u"587"_s);
    m_ventana->chckPagare->setChecked(true);
    m_ventana->txtPinteres->setText(u"2.5"_s);
    // Index 3 of the plan list is stored as 'Mensual'.
    m_ventana->cboPlazo->setCurrentIndex(3);
    // The double blank is stored as one in COLONIA.
    m_ventana->txtColonia->setText(u"CENTRO  NORTE"_s);
    // An update ignores the series: the branch keeps FA.
    m_ventana->txtSerieFactura->setText(u"ZZ"_s);
    m_ventana->chkExistencias->setChecked(false);
    MensajesGrabadora mensajes;
    m_ventana->CmdGuardar->click();
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(Cerrada());

    QCOMPARE(Textos(u"SELECT EMPRESA || '|' || COLONIA || '|' || DOMINIO || '|' || REMITENTE || '|' || "
                    u"PUERTOCORREO || '|' || PAGARE || '|' || PPLAZO || '|' || VEXISTENCIAS || '|' || SELLO || '|' || "
                    u"CERTIFICADO || '|' || LOGOTIPO || '|' || QUIEN || '|' || USUARIOREC || '|' || "
                    u"FacAtrAdquirente FROM VARSIS"_s),
             QStringList{u"PAPELERIA|CENTRO NORTE|smtp.x.mx|ventas@x.mx|587|1|Mensual|NO|EKU9003173C9.key|"
                         u"30001000000500003416|"_s +
                         QFileInfo(F::CerSAT()).fileName() + u"|ADMIN|recusr|SI"_s});
    // Read back with 2 decimals, the stored interest prints as '2.50'.
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT PINTERES FROM VARSIS"_s), 2).Texto(), u"2.50"_s);
    // An update leaves the branches alone.
    QCOMPARE(Textos(u"SELECT SERIEFACTURA FROM SUCURSALES"_s), QStringList{u"FA"_s});
    // The sender address is also stored for ModValidaAltaAteb.
    QCOMPARE(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::sEmail), u"ventas@x.mx"_s);
    // The chosen key arrived owner-only and opens with the stored password.
    const QString llave = Datos(u"EKU9003173C9.key"_s);
    // ReadUser and WriteUser mirror the owner bits for the current user, so they are masked out;
    // what remains must be exactly owner read and write, with no group or other access.
    QCOMPARE(QFile::permissions(llave) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    const QString guardada = BASE64::DecodificarBase64(Valor(u"SELECT CONTRAS FROM VARSIS"_s).toString());
    QByteArray salida;
    // openssl opens the DER PKCS#8 key with the decoded stored password; exit 0 and a 'PRIVATE
    // KEY' header show the two belong together.
    QCOMPARE(F::Ejecutar(u"openssl"_s,
                         {u"pkcs8"_s, u"-inform"_s, u"DER"_s, u"-in"_s, llave, u"-passin"_s, u"pass:"_s + guardada},
                         &salida),
             0);
    QVERIFY(salida.contains("PRIVATE KEY"));
    // The logo is copied into imagenes under its file name.
    QVERIFY(QFile::exists(Datos(u"imagenes/"_s + QFileInfo(F::CerSAT()).fileName())));
}

void tst_frmEmpresasuc::primeraVez_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("sucursalDespues");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin sucursal")) << motor << false;
        QTest::newRow(NombreFila(motor, "sucursal agregada tras abrir")) << motor << true;
    }
}

void tst_frmEmpresasuc::primeraVez()
{
    QFETCH(bool, sucursalDespues);
    FilaValida();
    // With no branch the window opens in insert mode, and the save creates branch 1.
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->opcion, 1);
    m_ventana->txtSerieFactura->setText(u"FX"_s);
    m_ventana->txtnotadecredito->setText(u"NX"_s);
    m_ventana->TDBNImpuesto->setValue(16);
    m_ventana->txtRegimen->setText(u"601"_s);
    // A branch added after opening stops the save from creating branch 1; the new branch stays as
    // inserted.
    if (sucursalDespues)
        QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES ('7', 'OTRA')"_s));
    MensajesGrabadora mensajes;
    m_ventana->CmdGuardar->click();
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(Cerrada());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
    QCOMPARE(Valor(u"SELECT QUIEN FROM VARSIS"_s).toString(), u"ADMIN"_s);
    if (sucursalDespues)
        QCOMPARE(Textos(u"SELECT SUCURSAL || '|' || DESCRIPCION FROM SUCURSALES"_s), QStringList{u"7|OTRA"_s});
    else
        QCOMPARE(Textos(u"SELECT SUCURSAL || '|' || DESCRIPCION || '|' || SERIEFACTURA || '|' || SERIENOTACREDITO || "
                        u"'|' || IVA || '|' || REGIMEN FROM SUCURSALES"_s),
                 QStringList{u"1|PAPELERIA|FX|NX|16|601"_s});
    // The address stored for ModValidaAltaAteb stays empty on this path.
    QCOMPARE(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::sDireccion), QString());
}

void tst_frmEmpresasuc::textosTalCual()
{
    FilaValida();
    QVERIFY(Abrir());
    // Short enough for the narrowest box.
    const QString texto = u"O'B<&>'); --"_s;
    const QList<std::pair<QLineEdit *, QString>> cajas = {
        {m_ventana->txtEmpresa, u"EMPRESA"_s},           {m_ventana->txtDenominacion, u"DENOMINACION"_s},
        {m_ventana->txtDelegacion, u"DELEGACION"_s},     {m_ventana->txtTelefono, u"TELEFONO"_s},
        {m_ventana->txtCurp, u"CURP"_s},                 {m_ventana->txtReferencia, u"REFERENCIA"_s},
        {m_ventana->txtUserPac, u"USUARIOPAC"_s},        {m_ventana->txtPasswordPac, u"PASSWORDPAC"_s},
        {m_ventana->TxtCertificado, u"CERTIFICADO"_s},
    };
    // The same text goes into every box, paired with its column so each can be read back.
    for (const auto &[caja, columna] : cajas)
        caja->setText(texto);
    // Checking the service enables its box, as cargar shows for a stored leyenda.
    m_ventana->chckServicio->setChecked(true);
    m_ventana->txtServicio->setPlainText(texto);
    m_ventana->TxtAsuntoCorreo->setText(texto);
    MensajesGrabadora mensajes;
    m_ventana->CmdGuardar->click();
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(Cerrada());
    for (const auto &[caja, columna] : cajas)
        QCOMPARE(Valor(u"SELECT "_s + columna + u" FROM VARSIS"_s).toString(), texto);
    QCOMPARE(Valor(u"SELECT TSERVICIO FROM VARSIS"_s).toString(), texto);
    // The mail subject loses its apostrophes.
    QCOMPARE(Valor(u"SELECT ASUNTOCORREO FROM VARSIS"_s).toString(), u"OB<&>); --"_s);
}

void tst_frmEmpresasuc::menu()
{
    // A user with the company permission flag, made the session user so the menu opens this
    // window.
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ACTIVADO, PEMPRESA) VALUES (?, ?, ?, ?)"_s,
                     {u"GERENTE"_s, u"GERENTE"_s, 1, 1}));
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES ('1', 'MATRIZ')"_s));
    ModEstandar::UsuarioSesion = u"GERENTE"_s;
    MensajesGrabadora mensajes;
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    // The main window's first button opens this window inside its MDI area.
    QTest::mouseClick(principal->Botones[0], Qt::LeftButton);
    // Abierta finds the open window by its registered name.
    m_ventana = qobject_cast<frmEmpresasuc *>(ModVentanas::Abierta(Nombre));
    QVERIFY(m_ventana);
    auto *marco = qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget());
    QVERIFY(marco && marco->mdiArea() == principal->mdiArea);
    // Its frame's activation reads the branches.
    QVERIFY(QTest::qWaitFor([this] { return m_ventana->DataGridSucursales->model()->rowCount() == 1; }, 2000));
    // Opening it again brings the same window forward.
    QTest::mouseClick(principal->Botones[0], Qt::LeftButton);
    QCOMPARE(ModVentanas::Abierta(Nombre), m_ventana.data());
    // No message throughout.
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmEmpresasuc)
#include "tst_frmEmpresasuc.moc"
