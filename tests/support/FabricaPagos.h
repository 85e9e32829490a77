#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The rows of one CFDI 4.0 payment receipt with its Pagos 2.0 data,
// inserted directly: a base receipt (one MXN payment of 1160.00 for an
// invoice at 16 % VAT) that each test case changes only where its point lies.
namespace FabricaPagos {

struct ImpuestoDR {
    QString tipo = QStringLiteral("Traslado"); // or "Retencion"
    QVariant base = QStringLiteral("1000");
    QVariant impuesto = QStringLiteral("002");
    QVariant factor = QStringLiteral("Tasa");
    QVariant tasa = QStringLiteral("0.16");
    QVariant importe = QStringLiteral("160");
};

struct Relacionado {
    QVariant partida = 1;
    QVariant control = 1;
    QString idDocumento = QStringLiteral("AAAAAAAA-1111-2222-3333-444444444444");
    QVariant serieF = QStringLiteral("A");
    QVariant folioF = 15;
    QVariant moneda = QStringLiteral("MXN");
    QVariant equivalencia;
    QVariant parcialidad = 1;
    QVariant saldoAnterior = QStringLiteral("1160");
    QVariant pagado = QStringLiteral("1160");
    QVariant saldoInsoluto = QStringLiteral("0");
    QVariant objeto = QStringLiteral("02");
    QList<ImpuestoDR> impuestos = {ImpuestoDR()};
};

struct ImpuestoP {
    bool traslado = true;
    QVariant partidaRp = 1;
    QVariant base = QStringLiteral("1000");
    QVariant impuesto = QStringLiteral("002");
    QVariant factor = QStringLiteral("Tasa");
    QVariant tasa = QStringLiteral("0.16");
    QVariant importe = QStringLiteral("160");
};

struct Pago {
    QVariant partida = 1;
    QVariant control = 1;
    QVariant fecha = QStringLiteral("2023-01-05 13:45:10");
    QVariant forma = QStringLiteral("03");
    QVariant moneda = QStringLiteral("MXN");
    QVariant tipoCambio;
    QVariant monto = QStringLiteral("1160");
    QVariant numOperacion, rfcOrdenante, banco, cuentaOrdenante, rfcBeneficiario, cuentaBeneficiario;
    QVariant tipoCadena, certificado, cadena, sello;
    QList<Relacionado> relacionados = {Relacionado()};
    QList<ImpuestoP> impuestos = {ImpuestoP()};
};

struct Recibo {
    QString serie = QStringLiteral("P");
    int folio = 15;
    QString fecha = QStringLiteral("2023-01-05 10:20:30");
    QString moneda = QStringLiteral("XXX");
    QString tipo = QStringLiteral("P");
    QString metodoPago = QStringLiteral("PPD");
    QString lugar = QStringLiteral("99999");
    QString regimen = QStringLiteral("601");
    QString rfc = QStringLiteral("XEXX010101000");
    QString nombre = QStringLiteral("CLIENTE EXTRANJERO");
    QString cp = QStringLiteral("86991");
    QString regimenReceptor = QStringLiteral("601");
    QString usoCfdi = QStringLiteral("CP01");
    QVariant complemento = QStringLiteral("CRPagos2.0");
    QList<QPair<QString, QString>> relacionados; // type, UUID
    // Totales_pagos in its column order; empty: no row.
    QVariantList totales = {QVariant(), QVariant(), QVariant(), QStringLiteral("1000"), QStringLiteral("160"),
                            QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("1160")};
    QList<Pago> pagos = {Pago()};
};

// After FabricaCfdi::Entorno: branch S1 also declares "P" for receipts into
// the folder, and the catalogs a receipt checks its codes against (XXX with
// no decimals).
bool Entorno(const QString &carpeta);

// The receipt's rows; with alReves every list goes in in reverse order.
bool Insertar(const Recibo &r, bool alReves = false);

// A written CFDI held against the authority's tools: its XSLT must give
// exactly the stored string, the seal must verify over that output with the
// certificate, and (when valido) its schema must accept the file. The
// reason of the first failure, or empty.
QString Comprobar(const QString &ruta, const QString &cadena, const QString &sello, const QString &carpetaTemporal,
                  bool valido);

} // namespace FabricaPagos
