#pragma once

#include <QList>
#include <QTemporaryDir>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>

class BaseDePrueba;
struct ErrorBD;
namespace ComprobanteCfdi40 {
struct Lectura;
}

// The rows of one CFDI 4.0 invoice or note, inserted directly: a base
// document that each test case changes only where its point lies.
namespace FabricaCfdi {

struct Impuesto {
    QString tipo = QStringLiteral("Traslado"); // or "Retencion"
    QVariant base = QStringLiteral("100");
    QString impuesto = QStringLiteral("002");
    QVariant factor = QStringLiteral("Tasa");
    QVariant tasa = QStringLiteral("0.16");
    QVariant importe = QStringLiteral("16");
};

struct Linea {
    int partida = 1;
    QVariant control = 1;
    QString claveProdServ = QStringLiteral("01010101");
    QVariant articulo = QStringLiteral("T-1");
    QVariant cantidad = QStringLiteral("2");
    QString claveUnidad = QStringLiteral("H87");
    QVariant unidad = QStringLiteral("PIEZA");
    QString descripcion = QStringLiteral("TORNILLO");
    QVariant precio = QStringLiteral("50");
    QVariant importe = QStringLiteral("100");
    QVariant descuento;
    QVariant objetoImp = QStringLiteral("02");
    QVariant predial;
    QList<Impuesto> impuestos = {Impuesto()};
    QStringList aduanas;
    QVariant costo; // unit cost; NULL as most lines leave it
};

struct Documento {
    QString tabla = QStringLiteral("FACTURAS");
    QString tablaLineas = QStringLiteral("DETFAC");
    QString serie = QStringLiteral("A");
    int folio = 125;
    QString fecha = QStringLiteral("2023-01-05 10:20:30");
    QString formaPago = QStringLiteral("01");
    QVariant subtotal = QStringLiteral("100");
    QVariant descuento = QStringLiteral("0");
    QVariant total = QStringLiteral("116");
    QString moneda = QStringLiteral("MXN");
    QVariant tipoCambio = QStringLiteral("1");
    QString tipo = QStringLiteral("I");
    QString exportacion = QStringLiteral("01");
    QString metodoPago = QStringLiteral("PUE");
    QString lugar = QStringLiteral("64000");
    QVariant confirmacion;
    QString regimen = QStringLiteral("601");
    QString rfc = QStringLiteral("URE180429TM6");
    QString nombre = QStringLiteral("UNIVERSIDAD ROBOTICA ESPAÑOLA");
    QString cp = QStringLiteral("86991");
    QVariant residencia;
    QVariant numRegIdTrib;
    QString regimenReceptor = QStringLiteral("601");
    QString usoCfdi = QStringLiteral("G03");
    QString complemento;
    QString ingresoPor = QStringLiteral("VENTA");
    QVariant totalRetenidos;
    QVariant totalTrasladados = QStringLiteral("16");
    QList<Linea> lineas = {Linea()};
    QList<QPair<QString, QString>> relacionados; // type, UUID
    QStringList informacionGlobal;               // periodicity, months, year
    QVariant cliente;                            // CLIENTES.ID as text; NULL none
    QVariant cancelada;                          // 0 or 1; NULL as never set
};

// The list as it is, or reversed: rows inserted in another order must
// write the same document.
template <typename T>
QList<T> EnOrden(QList<T> lista, bool alReves)
{
    if (alReves)
        std::reverse(lista.begin(), lista.end());
    return lista;
}

// The schema steps of the start-up that give the documents their CFDI
// columns and the catalog, related-document and global-invoice tables.
void EsquemaCfdi();

// A branch "S1" that declares the series for invoices and "NC" for credit
// notes, writing into the folder; the currencies MXN (2), USD (2), EUR (2),
// JPY (0), BHD (3), XXX (0) and the export code 01; VARSIS naming the certificate and key
// files (relative to the data folder) with the authority's test password.
bool Entorno(const QString &carpeta, const QString &cer, const QString &key);

// The ground of a writer test case once its database is open: the schema
// steps, a new output folder declared by the branches (kept in salida), the
// authority's seal "sat.cer"/"sat.key" of the data folder, a cashier signed
// in, and no key read by an earlier case.
bool PrepararCaso(std::unique_ptr<QTemporaryDir> &salida);
// The same on a new database of the engine that the schema steps have
// already been through (they run once a process), opened.
bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida);
// All of the above but the schema steps.
bool PrepararEntorno(std::unique_ptr<QTemporaryDir> &salida);
// What a case leaves behind goes: the key read and the stamping stand-in.
void TerminarCaso();

// The document's rows; with alReves every list goes in in reverse order.
bool Insertar(const Documento &d, bool alReves = false);

// The save's CFDI steps for a document already in the tables: its original
// string stored (a payment receipt's with pago) and sealed, in one
// transaction. False with the failure in *error. arbol: the tree the string
// came from, for the file of the same save.
bool SellarDocumento(const QString &serie, int folio, bool pago = false, ErrorBD *error = nullptr,
                     ComprobanteCfdi40::Lectura *arbol = nullptr);

// The file is byte for byte what reading the document again writes, its
// statements then run from the kept ones.
bool ComoLeidoDeNuevo(const QString &serie, int folio, bool pago, const QString &ruta);

} // namespace FabricaCfdi
