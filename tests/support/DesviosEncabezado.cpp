/*
 * Drives a sales document window through three header cases and checks what its generate command
 * stored. Preparar seeds the catalogs of two postal codes, the dollar and a second customer copied
 * from the first, and AgregarCasos makes a data row per engine and case. Probar reads the row's
 * case, types over one header box without leaving it, goes to another sub-window and comes back by
 * clicking generate, expecting no message. Revisar then reads the stored header row and, when a
 * path is given, the CFDI file, and compares them with what the case expects. Preparar runs before
 * the window opens; Probar and Revisar run under the same data row.
 */
#include "DesviosEncabezado.h"

#include "BaseDePrueba.h"
#include "DosSubventanas.h"
#include "FilasComparadas.h"
#include "MonedaExtranjera.h"
#include "SalidasEncabezado.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "core/base/Decimal.h"
#include "core/base/MensajesGrabadora.h"

#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace DesviosEncabezado {

namespace {

// Kept in the data row as an int by AgregarCasos and cast back by Probar and Revisar.
enum class Caso { CodigoPostal, Moneda, Cliente };

// Anterior is typed and looked up first, and Nuevo is typed over it; Preparar inserts the catalogs
// of both.
const QString Anterior = u"42000"_s;
const QString Nuevo = u"64000"_s;

// What 42000 looks up: state, municipality, colony.
const QStringList DeAnterior = {u"HIDALGO"_s, u"PACHUCA DE SOTO"_s, u"ARBOLEDAS"_s};

// A customer's ID, name and RFC as a document stores them.
QStringList Receptor(qint32 cliente)
{
    // Each cell comes back as "COLUMN=value", so only what follows the first '=' is kept, and it
    // is re-prefixed with the names the document uses.
    const QList<QStringList> filas =
        FilasComparadas::Filas(u"SELECT ID, CONTRIBUYENTE, RFC FROM CLIENTES WHERE ID = ?"_s, {cliente});
    // An unknown ID gives an empty list, which Revisar's size check of 3 turns into a failure.
    if (filas.size() != 1)
        return {};
    // Name and RFC are trimmed so blanks the engine keeps around them do not count; section(u'=',
    // 1) keeps a value that itself holds '=' whole.
    return {u"CLIENTE="_s + filas[0][0].section(u'=', 1),
            u"NOMBRE="_s + filas[0][1].section(u'=', 1).trimmed(),
            u"RFC="_s + filas[0][2].section(u'=', 1).trimmed()};
}

// The attributes of the CFDI's root and receptor.
struct Cfdi {
    QString moneda;
    QString tipoCambio;
    // Needed because attribute() gives an empty string both for a missing TipoCambio and for an
    // empty one.
    bool conTipoCambio = false;
    QStringList receptor; // "RFC=…", "NOMBRE=…", "CP=…"
};

// Fails when the file cannot be opened, is not well-formed XML, or has no Receptor element under
// the root; the caller reports the path.
bool LeerCfdi(const QString &ruta, Cfdi &cfdi)
{
    QFile archivo(ruta);
    QDomDocument documento;
    if (!archivo.open(QIODevice::ReadOnly) || !documento.setContent(&archivo, true))
        return false;
    const QDomElement raiz = documento.documentElement();
    cfdi.moneda = raiz.attribute(u"Moneda"_s);
    cfdi.conTipoCambio = raiz.hasAttribute(u"TipoCambio"_s);
    cfdi.tipoCambio = raiz.attribute(u"TipoCambio"_s);
    const QDomElement receptor = raiz.firstChildElement(u"Receptor"_s);
    if (receptor.isNull())
        return false;
    cfdi.receptor = {u"RFC="_s + receptor.attribute(u"Rfc"_s), u"NOMBRE="_s + receptor.attribute(u"Nombre"_s),
                     u"CP="_s + receptor.attribute(u"DomicilioFiscalReceptor"_s)};
    return true;
}

} // namespace

// A QCOMPARE here returns only from this helper, so callers must check QTest::currentTestFailed
// afterwards.
void EscribirEnLista(QComboBox *caja, const QString &texto)
{
    SalidasEncabezado::Mostrar(caja);
    TeclearEncimaDeLista(caja, texto);
    QCOMPARE(caja->currentText(), texto);
}

// The Tab leaves the box so its look-up runs; comparing the address proves 42000 was resolved
// before 64000 is typed over it. 64000 is not left, so its own look-up is left to the leave that
// going away and clicking generate cause.
void NuevoCodigoPostal(const Documento &d)
{
    SalidasEncabezado::Escribir(d.txtCodigoPostal, Anterior);
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(Direccion(d), DeAnterior);
    SalidasEncabezado::Escribir(d.txtCodigoPostal, Nuevo);
}

// Same order as DeAnterior and DireccionNueva, so the lists compare whole.
QStringList Direccion(const Documento &d)
{
    return {d.txtEstado->text(), d.txtDelegacion->text(), d.txtColonia->text()};
}

// Each engine BaseDePrueba::Motores gives gets three rows, one for each case.
void AgregarCasos()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("caso");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "código postal")) << motor << int(Caso::CodigoPostal);
        QTest::newRow(NombreFila(motor, "moneda")) << motor << int(Caso::Moneda);
        QTest::newRow(NombreFila(motor, "cliente")) << motor << int(Caso::Cliente);
    }
}

// The statements are chained with &&, so the first one that fails stops the rest and gives false.
// Old catalog rows for both codes and states are deleted first so the inserts do not clash with
// earlier runs. The dollar is inserted only when absent. The final count requires exactly one
// customer named OtroCliente, so Revisar's look-up by name finds one ID.
bool Preparar(qint32 cliente)
{
    // HID and NLE are the states the inserted codes point to, so deleting by them clears the
    // municipalities inserted below too.
    const QVariantList codigos{Anterior, Nuevo};
    const QVariantList estados{u"HID"_s, u"NLE"_s};
    return Ejecutar(u"DELETE FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL IN (?, ?)"_s, codigos) &&
           Ejecutar(u"DELETE FROM CAT_COLONIA WHERE CLAVECP IN (?, ?)"_s, codigos) &&
           Ejecutar(u"DELETE FROM CAT_ESTADOS WHERE C_ESTADO IN (?, ?)"_s, estados) &&
           Ejecutar(u"DELETE FROM CAT_MUNICIPIO WHERE C_ESTADO IN (?, ?)"_s, estados) &&
           InsertarFilas(u"CAT_CODIGOPOSTAL"_s, u"C_CODIGOPOSTAL, C_ESTADO, C_MUNICIPIO, C_LOCALIDAD"_s,
                         {{Anterior, u"HID"_s, u"048"_s, u"01"_s}, {Nuevo, u"NLE"_s, u"039"_s, u"07"_s}}) &&
           InsertarFilas(u"CAT_ESTADOS"_s, u"C_ESTADO, C_PAIS, C_DESCRIPCION"_s,
                         {{u"HID"_s, u"MEX"_s, DeAnterior[0]}, {u"NLE"_s, u"MEX"_s, DireccionNueva[0]}}) &&
           InsertarFilas(u"CAT_MUNICIPIO"_s, u"C_MUNICIPIO, C_ESTADO, C_DESCRIPCION"_s,
                         {{u"048"_s, u"HID"_s, DeAnterior[1]}, {u"039"_s, u"NLE"_s, DireccionNueva[1]}}) &&
           InsertarFilas(u"CAT_COLONIA"_s, u"CLAVECOLONIA, CLAVECP, DESCOLONIA"_s,
                         {{u"0001"_s, Anterior, DeAnterior[2]}, {u"0002"_s, Nuevo, DireccionNueva[2]}}) &&
           (Valor(u"SELECT COUNT(*) FROM CAT_MONEDA WHERE C_MONEDA = 'USD'"_s).toInt() > 0 ||
            InsertarFilas(u"CAT_MONEDA"_s, u"C_MONEDA, DESCRIPCION, DECIMALES"_s,
                          {{u"USD"_s, u"Dolar americano"_s, 2}})) &&
           Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, "
                    u"ESTADO, PAIS, PLAZO, CORREO, METODOPAGO, NUMCTAPAG, TIPOPRECIO, LIMITEDECREDITO, "
                    u"RegimenFiscalReceptor) "
                    u"SELECT ?, ?, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, ESTADO, PAIS, PLAZO, CORREO, "
                    u"METODOPAGO, NUMCTAPAG, TIPOPRECIO, LIMITEDECREDITO, RegimenFiscalReceptor "
                    u"FROM CLIENTES WHERE ID = ?"_s,
                    {OtroCliente, OtroRfc, cliente}) &&
           Valor(u"SELECT COUNT(*) FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {OtroCliente}).toInt() == 1;
}

// The window goes in an area of its own, which DosSubventanas takes it out of again when it is
// destroyed.
void Probar(const Documento &d, MensajesGrabadora &mensajes)
{
    QFETCH(int, caso);
    DosSubventanas dos(d.ventana);
    QVERIFY(dos.Mostrar());
    switch (Caso(caso)) {
    case Caso::CodigoPostal:
        NuevoCodigoPostal(d);
        break;
    case Caso::Moneda:
        // Dollars, then the rate typed: leaving the currency asks for it.
        EscribirEnLista(d.txtMoneda, u"USD"_s);
        // The rate is typed with USD chosen, so the box holds 17.25 before the currency changes.
        SalidasEncabezado::Escribir(d.tdbTipoCambio, u"17.25"_s);
        QCOMPARE(mensajes.textos(), QStringList{MonedaExtranjera::PideTipoCambio});
        // MXN is typed over USD without leaving the box, so the rate still reads 17.25; the change
        // to 1 is left to the leave that Revisar checks.
        EscribirEnLista(d.txtMoneda, u"MXN"_s);
        QCOMPARE(d.tdbTipoCambio->Valor(), Decimal::Leer(u"17.25"_s));
        break;
    case Caso::Cliente:
        // Only the whole name is typed; the customer's look-up must come from the leave.
        EscribirEnLista(d.txtNombreCliente, OtroCliente);
        break;
    }
    // The helpers' QCOMPAREs return only from themselves, so a failure in them is caught here
    // before the rest runs on a wrong state.
    if (QTest::currentTestFailed())
        return;
    // Drops the rate request recorded while typing, so the final check sees only what leaving and
    // generating show.
    mensajes.limpiar();

    // These checks prove the box was really left: the other sub-window must be active and hold the
    // focus before the click on generate.
    dos.IrALaOtra();
    QCOMPARE(dos.area.activeSubWindow(), dos.otroMarco);
    QCOMPARE(QApplication::focusWidget(), dos.otra);
    SalidasEncabezado::Clic(d.cmdGenerar);
    // Joined and compared with an empty string so a failure prints the messages that were shown.
    QCOMPARE(mensajes.textos().join(u'\n'), QString());
}

// Must run under the same data row as Probar, since it fetches the same case.
void Revisar(qint32 cliente, const QString &tabla, const QString &serie, int folio, const QString &xml)
{
    QFETCH(int, caso);
    // The table name is concatenated into the SQL, so only these three names are accepted.
    QVERIFY(QStringList({u"FACTURAS"_s, u"NOTASCRED"_s, u"COTIZACIONES"_s}).contains(tabla));
    // For the customer case the expected customer is the one Preparar copied, found by name;
    // otherwise it is the one the document was captured for.
    const qint32 esperado =
        Caso(caso) == Caso::Cliente
            ? Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {OtroCliente}).toInt()
            : cliente;
    const QStringList receptor = Receptor(esperado);
    QCOMPARE(receptor.size(), 3);
    const QList<QStringList> guardado = FilasComparadas::Filas(
        u"SELECT CLIENTE, NOMBRE, RFC, CP, ESTADO, DELEGACION, COLONIA, MONEDA, TIPOCAMBIO FROM "_s + tabla +
            u" WHERE SERIE = ? AND FOLIO = ?"_s,
        {serie, folio});
    QCOMPARE(guardado.size(), 1);
    const QStringList &fila = guardado.constFirst();
    // Matches a cell's column name without regard to case, so lower-case names from one engine
    // match. A missing column reads "<falta>", which makes the comparison fail and shows which
    // column is missing.
    const auto columna = [&fila](const QString &nombre) {
        for (const QString &celda : fila)
            if (celda.section(u'=', 0, 0).compare(nombre, Qt::CaseInsensitive) == 0)
                return celda.section(u'=', 1);
        return u"<falta>"_s;
    };
    QCOMPARE((QStringList{u"CLIENTE="_s + columna(u"CLIENTE"_s), u"NOMBRE="_s + columna(u"NOMBRE"_s),
                          u"RFC="_s + columna(u"RFC"_s)}),
             receptor);
    if (Caso(caso) == Caso::CodigoPostal) {
        QCOMPARE(columna(u"CP"_s), Nuevo);
        QCOMPARE((QStringList{columna(u"ESTADO"_s), columna(u"DELEGACION"_s), columna(u"COLONIA"_s)}),
                 DireccionNueva);
    }
    if (Caso(caso) == Caso::Moneda) {
        // Only the first three characters are compared, so a longer stored currency text still
        // passes when it starts with MXN.
        QCOMPARE(columna(u"MONEDA"_s).left(3), u"MXN"_s);
        // Compared as Decimal, so "1" and "1.000000" are equal.
        QCOMPARE(Decimal::Leer(columna(u"TIPOCAMBIO"_s)), Decimal(1));
    }
    // An empty path means there is no CFDI, and only the header row is checked.
    if (xml.isEmpty())
        return;
    Cfdi cfdi;
    QVERIFY2(LeerCfdi(xml, cfdi), qPrintable(xml));
    // The receptor is compared with the stored row, so the file and the row must agree with each
    // other.
    QCOMPARE(cfdi.receptor, (QStringList{u"RFC="_s + columna(u"RFC"_s), u"NOMBRE="_s + columna(u"NOMBRE"_s),
                                         u"CP="_s + columna(u"CP"_s)}));
    if (Caso(caso) == Caso::Moneda) {
        QCOMPARE(cfdi.moneda, u"MXN"_s);
        // TipoCambio may be absent from the CFDI; when present it must read 1, and its text is
        // printed on failure.
        QVERIFY2(!cfdi.conTipoCambio || Decimal::Leer(cfdi.tipoCambio) == Decimal(1),
                 qPrintable(cfdi.tipoCambio));
    }
}

} // namespace DesviosEncabezado
