#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Customers, suppliers and what refers to them, for the tests of their
// windows. Each builder returns false (or 0) when its statement failed.

// What a test database lacks for the customer and supplier windows: the
// regime column of CLIENTES that a later schema step adds, and the regime
// and payment-form catalogs with a few rows each (regimes 601 "General de
// Ley Personas Morales", 612 "Personas Fisicas con Actividades
// Empresariales", 616 "Sin obligaciones fiscales"; forms 01 "Efectivo", 03
// "Transferencia electronica de fondos", 99 "Por definir").
bool prepararTablasTerceros();

struct DatosCliente {
    QString nombre = QStringLiteral("CLIENTE DE PRUEBA");
    QString rfc = QStringLiteral("XAXX010101000");
    int tipoPrecio = 1;
    QString regimen = QStringLiteral("616");
    QString metodoPago = QStringLiteral("01 - Efectivo");
};

// A customer with every required column filled; its ID.
qint32 crearCliente(const DatosCliente &datos = {});
// An invoice of the customer with that open balance (decimal text).
bool crearFactura(qint32 cliente, int folio, const QString &saldo);
// An invoice of the customer in a branch and series, with its total, open
// balance (decimal texts) and date.
bool crearFactura(qint32 cliente, const QString &sucursal, const QString &serie, int folio, const QString &total,
                  const QString &saldo, const QDateTime &fecha = {});

// A supplier with every required column filled and the balance given; its key.
qint32 crearProveedor(const QString &nombre, const QString &saldo = QStringLiteral("0"));
// A purchase register that names the supplier.
bool crearRegistroCompra(qint32 proveedor, int folio);

// The tax ID cases every RFC check of the customer and supplier windows must
// agree on: a readable name, the text, and whether it has the shape.
struct CasoRFC {
    const char *nombre;
    QString rfc;
    bool valido;
};
const QList<CasoRFC> &casosRFC();

// The shared strings of an exported workbook (column headings and texts),
// as read by unzip; empty when it cannot be read.
QString textosDelLibro(const QString &libro);
