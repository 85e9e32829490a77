#include "FilasPago40Prueba.h"

#include "BaseDePrueba.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace FilasPago40Prueba {

namespace {

// Where each print column comes from: the stamp (a), the header (b), the
// line (c), the payment (e), or computed (x).
struct Origen {
    char tabla;
    QString columna;
};

QList<QPair<QString, Origen>> Mapa()
{
    const auto a = [](const QString &c) { return Origen{'a', c}; };
    const auto b = [](const QString &c) { return Origen{'b', c}; };
    const auto c = [](const QString &col) { return Origen{'c', col}; };
    const auto e = [](const QString &col) { return Origen{'e', col}; };
    const Origen x{'x', {}};
    QList<QPair<QString, Origen>> m{
        {u"sucursal"_s, b(u"SUCURSAL"_s)}, {u"FOLIO"_s, b(u"FOLIO"_s)}, {u"SERIE"_s, b(u"SERIE"_s)},
        {u"FECHA"_s, b(u"FECHA"_s)}, {u"TIPOCAMBIO"_s, b(u"TIPOCAMBIO"_s)}, {u"IMGCBBPAC"_s, a(u"IMGCBBPAC"_s)},
        {u"sellosat"_s, a(u"SELLOSAT"_s)}, {u"UUID"_s, a(u"UUID"_s)}, {u"FECHATIMBRADO"_s, a(u"FECHATIMBRADO"_s)},
        {u"anioaprob"_s, a(u"ANIOAPROB"_s)}, {u"noaprob"_s, a(u"NOAPROB"_s)}, {u"aniono"_s, x},
        {u"tipocomprobante"_s, x}, {u"CADENATIMBRE"_s, x}, {u"CADENAORIG"_s, a(u"CADENAORIG"_s)},
        {u"nomvendedor"_s, b(u"NOMVENDEDOR"_s)}, {u"cantidad"_s, c(u"CANTIDAD"_s)}, {u"articulo"_s, c(u"ARTICULO"_s)},
        {u"descripcion"_s, c(u"DESCRIPCION"_s)}, {u"precio"_s, c(u"PRECIO"_s)}, {u"impuesto"_s, c(u"IMPUESTO"_s)},
        {u"importe"_s, c(u"IMPORTE"_s)}, {u"total"_s, b(u"TOTAL"_s)}, {u"UNIDAD"_s, c(u"UNIDAD"_s)},
        {u"colonia"_s, b(u"COLONIA"_s)}, {u"ciudad"_s, b(u"CIUDAD"_s)}, {u"estado"_s, b(u"ESTADO"_s)},
        {u"cp"_s, b(u"CP"_s)}, {u"rfc"_s, b(u"RFC"_s)}, {u"nombre"_s, b(u"NOMBRE"_s)},
        {u"direccion"_s, b(u"DIRECCION"_s)}, {u"descuento"_s, b(u"DESCUENTO"_s)}, {u"retiva"_s, b(u"RETIVA"_s)},
        {u"porcentajeieps"_s, b(u"PORCENTAJEIEPS"_s)}, {u"PAIS"_s, b(u"PAIS"_s)}, {u"cliente"_s, b(u"CLIENTE"_s)},
        {u"subtotal"_s, b(u"SUBTOTAL"_s)}, {u"totalimpuesto"_s, b(u"TOTALIMPUESTO"_s)}, {u"MONEDA"_s, b(u"MONEDA"_s)},
        {u"porcentajeIVA"_s, b(u"PORCENTAJEIVA"_s)}, {u"DELEGacion"_s, x}, {u"Observaciones"_s, b(u"OBSERVACIONES"_s)},
        {u"vendedor"_s, b(u"VENDEDOR"_s)}, {u"sello"_s, a(u"SELLO"_s)}, {u"certi"_s, a(u"CERTIFICADO"_s)},
        {u"certificadoSAT"_s, a(u"CERTIFICADOSAT"_s)}, {u"PLAZO"_s, b(u"PLAZO"_s)},
        {u"certificado"_s, a(u"NOCERTIFICADO"_s)}, {u"ADDENDA"_s, x}, {u"IEPS"_s, b(u"IEPS"_s)}, {u"PORIEPS"_s, x},
        {u"RETENCION1"_s, b(u"RETENCION1"_s)}, {u"RETENCION2"_s, b(u"RETENCION2"_s)},
        {u"DESCRIPRET1"_s, b(u"DESCRIPRET1"_s)}, {u"DESCRIPRET2"_s, b(u"DESCRIPRET2"_s)},
        {u"DESCRIPDESCUENTO"_s, b(u"DESCRIPDESCUENTO"_s)}, {u"RETISR"_s, b(u"RETISR"_s)}, {u"letra"_s, b(u"LETRA"_s)},
        {u"MetodoPago"_s, b(u"METODOPAGO"_s)}, {u"LugarExpedicion"_s, b(u"LUGAREXPEDICION"_s)},
        {u"Regimen"_s, b(u"REGIMEN"_s)}, {u"NumCtaPag"_s, b(u"NUMCTAPAG"_s)}, {u"Addenda"_s, b(u"ADDENDA"_s)},
        {u"complemento"_s, b(u"COMPLEMENTO"_s)}, {u"formapago"_s, b(u"FORMAPAGO"_s)},
        {u"tipodecomprobante"_s, b(u"TIPODECOMPROBANTE"_s)}, {u"confirmacion"_s, b(u"CONFIRMACION"_s)},
        {u"comp_relacionados"_s, b(u"COMP_RELACIONADOS"_s)}, {u"residenciafiscal"_s, b(u"RESIDENCIAFISCAL"_s)},
        {u"numregidtrib"_s, b(u"NUMREGIDTRIB"_s)}, {u"usocfdi"_s, b(u"USOCFDI"_s)},
        {u"totalimpuestostrasladados"_s, b(u"TOTALIMPUESTOSTRASLADADOS"_s)},
        {u"totalimpuestosretenidos"_s, b(u"TOTALIMPUESTOSRETENIDOS"_s)}, {u"claveunidad"_s, c(u"CLAVEUNIDAD"_s)},
        {u"claveprodserv"_s, c(u"CLAVEPRODSERV"_s)}, {u"control"_s, c(u"CONTROL"_s)},
        {u"descuentoart"_s, c(u"DESCUENTOART"_s)}};
    for (const QString &p : {u"VERSION"_s, u"FECHAPAGO"_s, u"FORMADEPAGOP"_s, u"MONEDAP"_s, u"TIPOCAMBIOP"_s,
                             u"MONTO"_s, u"NUMOPERACION"_s, u"RFCEMISORCTAORD"_s, u"NOMBANEXTORD"_s,
                             u"CTAORDENANTE"_s, u"RFCEMISORCTABEN"_s, u"CTABENEFICIARIO"_s, u"TIPOCADPAGO"_s,
                             u"CERTPAGO"_s, u"CADPAGO"_s, u"SELLOPAGO"_s})
        m.append({p, e(p)});
    m.append({u"EXPORTACION"_s, b(u"EXPORTACION"_s)});
    m.append({u"REGIMENFISCALRECEPTOR"_s, b(u"REGIMENFISCALRECEPTOR"_s)});
    m.append({u"OBJETOIMP"_s, c(u"OBJETOIMP"_s)});
    m.append({u"VERSIONCFDI"_s, b(u"VERSIONCFDI"_s)});
    m.append({u"CANCELADA"_s, b(u"CANCELADA"_s)});
    return m;
}

struct Tabla {
    const char16_t *nombre;
    const char16_t *orden;
};

const Tabla Tablas[] = {
    {u"PAGOS_FAC", u"FOLIO"},
    {u"DETPAGOS_FAC", u"PARTIDA"},
    {u"DATOSELECTRONICA", u"FOLIO"},
    {u"COMP_RELACIONADOS", u"UUID"},
    {u"RECEPCION_PAGOS", u"PARTIDA"},
    {u"PAGOS_DETDR", u"CONTROL_RP, PARTIDA"},
    {u"IMPUESTOS_PAGOS_DR", u"PARTIDA_DR, PARTIDA_IMPUESTO"},
    {u"IMPUESTOS_TRASLADOSP", u"PARTIDA_RP, PARTIDA"},
    {u"IMPUESTOS_RETENCIONESP", u"PARTIDA_RP, PARTIDA"},
    {u"TOTALES_PAGOS", u"FOLIO"},
};

QVariant De(const FilasInforme &t, int fila, const QString &columna)
{
    return fila < 0 ? QVariant() : t.Valor(fila, columna);
}

} // namespace

QStringList ColumnasImpresion()
{
    QStringList r;
    for (const auto &par : Mapa())
        r << par.first;
    return r;
}

bool Leer(const QString &serie, int folio, FilasDocumento &filas)
{
    filas = {};
    for (const Tabla &t : Tablas) {
        const QString nombre = QString::fromUtf16(t.nombre);
        OrigenSql origen(u"SELECT * FROM "_s + nombre + u" WHERE SERIE = ? AND FOLIO = ? ORDER BY "_s +
                             QString::fromUtf16(t.orden),
                         {serie, folio});
        ErrorBD error;
        if (!origen.Leer(filas.Tabla(nombre), error)) {
            qWarning() << nombre << error.descripcion();
            return false;
        }
    }
    const FilasInforme &b = *filas.Buscar(u"PAGOS_FAC"_s);
    const FilasInforme &a = *filas.Buscar(u"DATOSELECTRONICA"_s);
    const FilasInforme &e = *filas.Buscar(u"RECEPCION_PAGOS"_s);
    FilasInforme c = *filas.Buscar(u"DETPAGOS_FAC"_s);
    if (c.filas.isEmpty()) {
        c.columnas = {u"CANTIDAD"_s, u"ARTICULO"_s, u"DESCRIPCION"_s, u"PRECIO"_s, u"IMPORTE"_s, u"UNIDAD"_s,
                      u"CLAVEUNIDAD"_s, u"CLAVEPRODSERV"_s, u"CONTROL"_s, u"OBJETOIMP"_s};
        c.filas = {{QVariant::fromValue(Decimal(1)), QString(), u"Pago"_s, QVariant::fromValue(Decimal()),
                    QVariant::fromValue(Decimal()), QString(), u"ACT"_s, u"84111506"_s, 1, u"01"_s}};
    }
    const QList<QPair<QString, Origen>> mapa = Mapa();
    filas.impresion.columnas = ColumnasImpresion();
    if (b.filas.isEmpty())
        return true;
    const int fa = a.filas.isEmpty() ? -1 : 0;
    const QString uuid = De(a, fa, u"UUID"_s).toString();
    for (int linea = 0; linea < c.filas.size(); ++linea)
        for (int pago = 0; pago < e.filas.size(); ++pago) {
            QVariantList fila;
            for (const auto &[nombre, origen] : mapa) {
                switch (origen.tabla) {
                case 'a': fila << De(a, fa, origen.columna); break;
                case 'b': fila << b.Valor(0, origen.columna); break;
                case 'c': fila << c.Valor(linea, origen.columna); break;
                case 'e': fila << e.Valor(pago, origen.columna); break;
                default:
                    if (nombre == u"CADENATIMBRE"_s && !uuid.isEmpty())
                        fila << QString(u"||1.1|"_s + uuid + u"|"_s + De(a, fa, u"FECHATIMBRADO"_s).toString() +
                                    u"|SPR190613I52|"_s + De(a, fa, u"SELLO"_s).toString() + u"|"_s +
                                    De(a, fa, u"CERTIFICADOSAT"_s).toString() + u"||"_s);
                    else if (nombre == u"tipocomprobante"_s || nombre == u"ADDENDA"_s || nombre == u"DELEGacion"_s)
                        fila << QString();
                    else
                        fila << QVariant();
                }
            }
            filas.impresion.filas << fila;
        }
    return true;
}

bool Timbrar(const QString &serie, int folio, const QString &uuid, const QString &sello)
{
    return Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, SELLO, SELLOSAT, FECHATIMBRADO, "
                    "CERTIFICADO, CERTIFICADOSAT, NOCERTIFICADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {serie, folio, uuid, sello, QString(u"SELLOSAT"_s + sello), u"2023-01-05T10:21:00"_s,
                     u"30001000000500003416"_s, u"30001000000500003416"_s, u"30001000000500003416"_s});
}

} // namespace FilasPago40Prueba
