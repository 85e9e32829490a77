/*
 * Runs each tax-ID case on each database engine through both the customer editor and the supplier
 * editor, and checks that the shape of the ID alone decides whether a row is saved. init opens a
 * fresh database for every data row and registers the catalog windows. The test fills and accepts
 * both editors in turn, and cleanup closes them and empties the base. Each outcome is read three
 * ways: the recorded messages, the rows stored under fixed names, and whether each editor closed.
 */
#include "BaseDePrueba.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmClientes.h"
#include "catalogs/frmProveedores.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Title and text of the rejection both editors give for a nonblank tax ID of the wrong shape,
// joined with " | " the same way the test joins recorded messages.
const QString Rechazo = u"ZORVATFAC (validando RFC) | Configuracíon del RFC no valida"_s;

// Fills the address boxes both editors share, so the tax ID is left as the only field that can
// decide the save. Every box is looked up by object name, so each named box must exist in the
// window passed in.
void LlenarDireccion(QWidget *ventana)
{
    for (const char *nombre : {"txtDireccion", "txtColonia", "txtCiudad", "txtEstado"})
        ventana->findChild<QLineEdit *>(QString::fromLatin1(nombre))->setText(u"X"_s);
    ventana->findChild<QLineEdit *>(u"txtCodigoPostal"_s)->setText(u"37000"_s);
}

} // namespace

// One table of tax IDs through the accept of both editors, as pasted into
// the box (a paste skips the key filter): the shape decides on its own
// whether the row is saved.
class tst_ConfiguraRFC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ambosEditores_data();
    void ambosEditores();

private:
    BaseDePrueba m_base;
};

void tst_ConfiguraRFC::init()
{
    // The engine comes from the current data row, so init runs once per row and every row starts
    // on its own database.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(prepararTablasTerceros());
    // Registration comes before the test opens the editors by name.
    RegistroCatalogos::RegistrarVentanas();
}

void tst_ConfiguraRFC::cleanup()
{
    // Both editors are closed by name so neither carries over into the next row.
    CerrarYQuitar({u"frmClientes"_s, u"frmProveedores"_s});
    m_base.Limpiar();
}

void tst_ConfiguraRFC::ambosEditores_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("valido");
    // Crosses every engine with every case, so each case runs once per engine and its row name
    // carries both.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const CasoRFC &caso : casosRFC())
            QTest::newRow(NombreFila(motor, caso.nombre)) << motor << caso.rfc << caso.valido;
}

void tst_ConfiguraRFC::ambosEditores()
{
    QFETCH(QString, rfc);
    QFETCH(bool, valido);
    MensajesGrabadora mensajes;

    // These static values are set before the window is built, so the editor opens in new-record
    // mode and a valid ID produces an insert message.
    frmClientes::Accion = 1;
    QPointer<frmClientes> cliente = qobject_cast<frmClientes *>(ModVentanas::Mostrar(u"frmClientes"_s));
    QVERIFY(cliente);
    cliente->txtNombreCliente->setText(u"CLIENTE RFC"_s);
    cliente->txtRFC->setText(rfc);
    LlenarDireccion(cliente);
    // The first regime entry is picked so the regime can't be what stops the save.
    cliente->txtRegimenFiscalReceptor->setCurrentIndex(0);
    QTest::mouseClick(cliente->cmdAceptar, Qt::LeftButton);

    frmProveedores::opcion = u"Nuevo"_s;
    QPointer<frmProveedores> proveedor = qobject_cast<frmProveedores *>(ModVentanas::Mostrar(u"frmProveedores"_s));
    QVERIFY(proveedor);
    proveedor->txtNombreProveedor->setText(u"PROVEEDOR RFC"_s);
    proveedor->txtRFC->setText(rfc);
    LlenarDireccion(proveedor);
    QTest::mouseClick(proveedor->cmdAceptar, Qt::LeftButton);

    // A blank tax ID is the required check's before it is the shape's.
    const QString rechazo = rfc.trimmed().isEmpty() ? u"ZORVATFAC (Validando  el campo RFC) | El campo RFC es requerido"_s
                                                    : Rechazo;
    // A valid ID expects the customer insert and then the supplier insert, in that order. An
    // invalid ID expects the same rejection twice, once per editor.
    const QStringList esperados = valido ? QStringList{u"Kantelo | Cliente Insertado Exitosamente"_s,
                                                       u"Kantelo | Proveedor Insertado Exitosamente"_s}
                                         : QStringList{rechazo, rechazo};
    QStringList vistos;
    for (const auto &m : mensajes.mensajes())
        vistos << m.titulo + u" | "_s + m.texto;
    // Comparing whole lists checks the order and that no other message appeared.
    QCOMPARE(vistos, esperados);
    QCOMPARE(Textos(u"SELECT RFC FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {u"CLIENTE RFC"_s}),
             valido ? QStringList{rfc} : QStringList{});
    QCOMPARE(Textos(u"SELECT RFC FROM PROVEEDORES WHERE NOMBRE = ?"_s, {u"PROVEEDOR RFC"_s}),
             valido ? QStringList{rfc} : QStringList{});
    // A saved row closes its editor, and a rejected one leaves it open. The QPointer reads as null
    // if the window was deleted on close.
    QCOMPARE(cliente.isNull() || !cliente->isVisible(), valido);
    QCOMPARE(proveedor.isNull() || !proveedor->isVisible(), valido);
}

KANTELO_PRUEBA(tst_ConfiguraRFC)
#include "tst_ConfiguraRFC.moc"
