#pragma once

#include "FabricaCfdi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

class BaseDePrueba;

// The rows of one stored CFDI 3.3 invoice, note or payment receipt, as such
// documents were kept: the SAT codes by their descriptions, with the catalog
// rows that hold them. A base document each test case changes only where its
// point lies, and its seal made as it was made in its day.
namespace FabricaCfdi33 {

// The lines of the 4.0 builder (their OBJETOIMP left out): its codes are
// taken as keys, as the catalogs read them.
using Impuesto = FabricaCfdi::Impuesto;
using Linea = FabricaCfdi::Linea;

// A line that names its product, unit and tax by their descriptions.
Linea LineaDescrita();

struct Addenda {
    int partida = 1;
    QVariant nombre = QStringLiteral("Pedido");
    QVariant campo = QStringLiteral("Numero");
    QVariant valor = QStringLiteral("4500012");
};

// A RECEPCION_PAGOS row.
struct Pago {
    QVariant partida = 1;
    QVariant control = 1;
    QVariant version;
    QVariant fecha = QStringLiteral("2019-03-02 09:15:00");
    QVariant forma = QStringLiteral("Transferencia electrónica de fondos");
    QVariant moneda = QStringLiteral("Peso Mexicano");
    QVariant tipoCambio;
    QVariant monto = QStringLiteral("116");
    QVariant numOperacion, rfcOrdenante, banco, cuentaOrdenante, rfcBeneficiario, cuentaBeneficiario;
    QVariant tipoCadena, certificado, cadena, sello;
};

// A PAGOS_DETDR row.
struct Pagado {
    QVariant partida = 1;
    QVariant control = 1;
    QVariant id = QStringLiteral("AAAAAAAA-1111-2222-3333-444444444444");
    QVariant serie = QStringLiteral("A");
    QVariant folio = 125;
    QVariant moneda = QStringLiteral("Peso Mexicano");
    QVariant tipoCambio;
    QVariant metodo = QStringLiteral("Pago en parcialidades o diferido");
    QVariant parcialidad = 1;
    QVariant anterior = QStringLiteral("116");
    QVariant pagado = QStringLiteral("116");
    QVariant insoluto = QStringLiteral("0");
};

struct Documento {
    QString tabla = QStringLiteral("FACTURAS");
    QString tablaLineas = QStringLiteral("DETFAC");
    QString serie = QStringLiteral("A");
    int folio = 125;
    QString fecha = QStringLiteral("2019-03-01 10:20:30");
    QVariant formaPago = QStringLiteral("Efectivo");
    QVariant subtotal = QStringLiteral("100");
    QVariant descuento = QStringLiteral("0");
    QVariant total = QStringLiteral("116");
    QVariant moneda = QStringLiteral("Peso Mexicano");
    QVariant tipoCambio = QStringLiteral("1");
    QVariant tipo = QStringLiteral("Ingreso");
    QVariant metodoPago = QStringLiteral("Pago en una sola exhibición");
    QString lugar = QStringLiteral("64000");
    QVariant confirmacion;
    QVariant regimen = QStringLiteral("General de Ley Personas Morales");
    QVariant rfc = QStringLiteral("URE180429TM6");
    QVariant nombre = QStringLiteral("UNIVERSIDAD ROBOTICA ESPAÑOLA");
    QVariant residencia;
    QVariant numRegIdTrib;
    QVariant usoCfdi = QStringLiteral("Gastos en general");
    QString complemento;
    QString ingresoPor = QStringLiteral("VENTA");
    QVariant totalRetenidos;
    QVariant totalTrasladados = QStringLiteral("16");
    QVariant version = QStringLiteral("3.3");
    QString contribuyente = QStringLiteral("ESCUELA KEMPER URGATE");
    QList<Linea> lineas = {LineaDescrita()};
    QList<QPair<QString, QString>> relacionados; // type description, UUID
    QList<Addenda> addenda;
    QList<Pago> pagos;
    QList<Pagado> pagados;
};

// The kinds of document, each as the base changed where its kind lies.
Documento Factura();
Documento NotaCredito(); // series NC, "Egreso", one related CFDI
// Series NA and ND, their voucher type "Nota", a catalog row without a key.
Documento NotaCargo();
Documento NotaDescuento();
Documento Recibo(); // series P, "CRPagos", one payment of one document

// On a database FabricaCfdi::Entorno set up: the branch declares the NA, ND
// and P series too, writing into carpeta, and the catalogs hold the
// descriptions the documents store.
bool Entorno(const QString &carpeta);

// On top of FabricaCfdi::PrepararCaso: the branch declares every kind's
// series (NA, ND and P too) in the same folder, and the catalogs hold the
// descriptions the documents store.
bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida);

// The document's rows; with alReves every list goes in in reverse order.
bool Insertar(const Documento &d, bool alReves = false);

// The seal as such a document got it: its file written unsealed with the
// certificate number 30001000000500003416, its original string taken by
// xsltproc with the authority's 3.3 XSLT (then changed by sellada when
// given, as some were sealed over another text), signed with the
// authority's test key through the kept key, the seal and the string it
// was made over stored (SELLO, CADENAORIG); with timbrar, a stamp of that
// seal (FabricaTimbres::TimbreDeSello) stored too.
struct Sellado {
    bool timbrar = true;
    std::function<QByteArray(const QByteArray &)> sellada;
};
bool Sellar(const Documento &d, const Sellado &como = {});

// The checks of the real tools on a written 3.3 file: xmllint with
// cfdi33-completo.xsd (on a copy less its cfdi:Addenda, which the schema's
// wildcard refuses), xsltproc with the 3.3 XSLT giving exactly cadena, and
// openssl verifying the file's Sello over it with the key of the file's own
// Certificado. Empty when all hold; the first failure otherwise. carpeta:
// for the tools' files. esquema false: no xmllint.
QString FalloCfdi33(const QString &ruta, const QString &cadena, const QString &carpeta, bool esquema = true);

// A file's UTF-8 bytes as text, without the byte-order mark.
QString Texto(const QByteArray &bytes);

// The authority's original string of a file (xsltproc, 3.3 XSLT).
QByteArray CadenaXslt(const QString &ruta);

} // namespace FabricaCfdi33
