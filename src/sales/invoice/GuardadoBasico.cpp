/*
 * Validates, numbers, saves and prints a sales document through the basic path, which writes only
 * a header row and its line rows. ValidarDocumentoBasico checks and normalizes the captured boxes.
 * InsertarDocumentoBasico then takes the folio inside a transaction and inserts the rows built by
 * EncabezadoBasico and LineasBasicas, whose value order matches ColumnasEncabezadoBasico and
 * ColumnasLineaBasica. For printing, the same rows are either read back from the tables or
 * composed in memory from the unsaved document. ComponerImpresion then flattens the header,
 * electronic data and lines into the quote layouts' columns.
 */
#include "GuardadoBasico.h"
#include "ValoresGuardado.h"

#include "core/base/ModEstandarTexto.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"
#include "output/ConsultaImpresion.h"
#include "output/OrigenDatos.h"
#include "output/Reporte.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

// The exchange rate's scale (the headers' money: ValoresGuardado.h; the
// lines': core/db/EscalasColumnas.h).
// Values are rounded before they are bound, so both engines store the same
// and a preview shows what a save would keep.
constexpr int EscalaTipoCambio = 6;

const QString TablaElectronica = u"DATOSELECTRONICA"_s;
const QString TablaCotizaciones = u"COTIZACIONES"_s;

// Lets a check record a rejection and return false in one statement.
bool Fallar(ErrorBD *error, const QString &descripcion)
{
    Anotar(error, ErrorBD::Rechazo(descripcion));
    return false;
}

// A text column's value: what a box held, never NULL (a box always has a
// text, if empty).
constexpr auto Texto = &TextoColumna;

// Rounds before binding; with scale 6, an exchange rate of 17.1234567 is stored as 17.123457.
QVariant Numero(const Decimal &valor, int escala)
{
    return QVariant::fromValue(valor.Redondear(escala));
}

// An integer column's value: the number rounded to a whole one.
QVariant Entero(const Decimal &valor)
{
    // 29.6 is stored as 30; when Entero gives no value, the column gets 0.
    return qint32(valor.Redondear(0).Entero().value_or(0));
}

const QStringList &ColumnasElectronicas()
{
    // The electronic data's columns, used both by the read-back query and by the empty in-memory
    // table of a preview.
    static const QStringList columnas = {u"IMGCBBPAC"_s, u"SELLOSAT"_s,    u"UUID"_s,        u"FECHATIMBRADO"_s,
                                         u"ANIOAPROB"_s, u"NOAPROB"_s,     u"CADENAORIG"_s,  u"SELLO"_s,
                                         u"CERTIFICADO"_s, u"CERTIFICADOSAT"_s, u"NOCERTIFICADO"_s};
    return columnas;
}

// Where a print column's value comes from: the header, the electronic
// data, the line, or made here from them.
enum class Origen { Encabezado, Electronica, Linea, Calculada };

// One printed column: its name in the layout, which table feeds it, and the source column or the
// rule Calculada applies.
struct ColumnaImpresion {
    const char16_t *nombre;
    Origen origen;
    const char16_t *columna; // in its table; for a made one, what it is
};

// The printout's columns, named as the quote layouts read them.
constexpr std::array<ColumnaImpresion, 62> ColumnasImpresion = {{
    {u"sucursal", Origen::Encabezado, u"SUCURSAL"},
    {u"FOLIO", Origen::Encabezado, u"FOLIO"},
    {u"SERIE", Origen::Encabezado, u"SERIE"},
    {u"FECHA", Origen::Encabezado, u"FECHA"},
    {u"TIPOCAMBIO", Origen::Encabezado, u"TIPOCAMBIO"},
    {u"IMGCBBPAC", Origen::Electronica, u"IMGCBBPAC"},
    {u"sellosat", Origen::Electronica, u"SELLOSAT"},
    {u"UUID", Origen::Electronica, u"UUID"},
    {u"FECHATIMBRADO", Origen::Electronica, u"FECHATIMBRADO"},
    {u"anioaprob", Origen::Electronica, u"ANIOAPROB"},
    {u"noaprob", Origen::Electronica, u"NOAPROB"},
    {u"aniono", Origen::Calculada, u"aniono"},
    {u"tipocomprobante", Origen::Calculada, u""},
    {u"CADENATIMBRE", Origen::Calculada, u"CADENATIMBRE"},
    {u"CADENAORIG", Origen::Electronica, u"CADENAORIG"},
    {u"nomvendedor", Origen::Encabezado, u"NOMVENDEDOR"},
    {u"cantidad", Origen::Linea, u"CANTIDAD"},
    {u"articulo", Origen::Linea, u"ARTICULO"},
    {u"descripcion", Origen::Linea, u"DESCRIPCION"},
    {u"precio", Origen::Linea, u"PRECIO"},
    {u"impuesto", Origen::Linea, u"IMPUESTO"},
    {u"importe", Origen::Linea, u"IMPORTE"},
    {u"total", Origen::Encabezado, u"TOTAL"},
    {u"UNIDAD", Origen::Linea, u"UNIDAD"},
    {u"colonia", Origen::Encabezado, u"COLONIA"},
    {u"ciudad", Origen::Encabezado, u"CIUDAD"},
    {u"estado", Origen::Encabezado, u"ESTADO"},
    {u"cp", Origen::Encabezado, u"CP"},
    {u"rfc", Origen::Encabezado, u"RFC"},
    {u"nombre", Origen::Encabezado, u"NOMBRE"},
    {u"direccion", Origen::Encabezado, u"DIRECCION"},
    {u"descuento", Origen::Encabezado, u"DESCUENTO"},
    {u"retiva", Origen::Encabezado, u"RETIVA"},
    {u"porcentajeieps", Origen::Encabezado, u"PORCENTAJEIEPS"},
    {u"PAIS", Origen::Encabezado, u"PAIS"},
    {u"cliente", Origen::Encabezado, u"CLIENTE"},
    {u"subtotal", Origen::Encabezado, u"SUBTOTAL"},
    {u"totalimpuesto", Origen::Encabezado, u"TOTALIMPUESTO"},
    {u"MONEDA", Origen::Calculada, u"MONEDA"},
    {u"porcentajeIVA", Origen::Encabezado, u"PORCENTAJEIVA"},
    {u"DELEGacion", Origen::Calculada, u"DELEGacion"},
    {u"Observaciones", Origen::Encabezado, u"OBSERVACIONES"},
    {u"vendedor", Origen::Encabezado, u"VENDEDOR"},
    {u"sello", Origen::Electronica, u"SELLO"},
    {u"certi", Origen::Electronica, u"CERTIFICADO"},
    {u"certificadoSAT", Origen::Electronica, u"CERTIFICADOSAT"},
    {u"PLAZO", Origen::Encabezado, u"PLAZO"},
    {u"certificado", Origen::Electronica, u"NOCERTIFICADO"},
    {u"ADDENDA", Origen::Calculada, u""},
    {u"IEPS", Origen::Encabezado, u"IEPS"},
    {u"PORIEPS", Origen::Calculada, u"PORIEPS"},
    {u"RETENCION1", Origen::Encabezado, u"RETENCION1"},
    {u"RETENCION2", Origen::Encabezado, u"RETENCION2"},
    {u"DESCRIPRET1", Origen::Encabezado, u"DESCRIPRET1"},
    {u"DESCRIPRET2", Origen::Encabezado, u"DESCRIPRET2"},
    {u"DESCRIPDESCUENTO", Origen::Encabezado, u"DESCRIPDESCUENTO"},
    {u"RETISR", Origen::Encabezado, u"RETISR"},
    {u"letra", Origen::Encabezado, u"LETRA"},
    {u"MetodoPago", Origen::Encabezado, u"METODOPAGO"},
    {u"LugarExpedicion", Origen::Encabezado, u"LUGAREXPEDICION"},
    {u"Regimen", Origen::Encabezado, u"REGIMEN"},
    {u"NumCtaPag", Origen::Encabezado, u"NUMCTAPAG"},
}};

// A value of one row of a table; NULL when there is no such row, as the
// old print query's outer joins gave.
QVariant De(const FilasInforme &tabla, int fila, const QString &columna)
{
    return tabla.Valor(fila, columna);
}

QVariant Calculada(const QString &nombre, const FilasInforme &encabezado, int h, const FilasInforme &electronica,
                   int e)
{
    // The approval year and number joined by a slash: ANIOAPROB A and NOAPROB N print as "A/N".
    if (nombre == u"aniono")
        return Reporte::UnirTextos(
            {De(electronica, e, u"ANIOAPROB"_s), u"/"_s, De(electronica, e, u"NOAPROB"_s)});
    // The stamp chain: the fixed opening, then UUID, stamp date, seal and SAT certificate
    // separated by bars, closed by two bars.
    if (nombre == u"CADENATIMBRE")
        return Reporte::UnirTextos({u"||1.0|"_s, De(electronica, e, u"UUID"_s), u"|"_s,
                                    De(electronica, e, u"FECHATIMBRADO"_s), u"|"_s, De(electronica, e, u"SELLO"_s),
                                    u"|"_s, De(electronica, e, u"CERTIFICADOSAT"_s), u"||"_s});
    // Turns the stored one-letter key back into a printed name. The key is trimmed first, and any
    // other key prints as an empty value. Since EncabezadoBasico stores only the first letter,
    // "PESOS" is saved as "P" and prints "PESOS", and "MXN" is saved as "M" and prints "MXN".
    if (nombre == u"MONEDA") {
        const QString clave = De(encabezado, h, u"MONEDA"_s).toString().trimmed();
        if (clave == u"P")
            return u"PESOS"_s;
        if (clave == u"M")
            return u"MXN"_s;
        if (clave == u"D")
            return u"DOLARES"_s;
        if (clave == u"E")
            return u"EUROS"_s;
        return {};
    }
    if (nombre == u"DELEGacion")
        return Reporte::TextoDelegacion(De(encabezado, h, u"DELEGACION"_s));
    // With no readable rate the column is empty; a rate of 8 prints as "IEPS 8.00 %".
    if (nombre == u"PORIEPS") {
        const std::optional<Decimal> porcentaje = NumeroDeValor(De(encabezado, h, u"PORCENTAJEIEPS"_s));
        if (!porcentaje)
            return {};
        return QString(u"IEPS "_s + porcentaje->ConEscala(2).Texto() + u" %"_s);
    }
    // Made columns without a rule here, such as tipocomprobante and ADDENDA, print an empty text
    // rather than NULL.
    return u""_s;
}

// The print rows from the document's tables in 'filas': each header row
// (one, unless two branches share the series and folio) with the
// electronic data and every line in order; a header without lines still
// prints once.
void ComponerImpresion(FilasDocumento &filas, const TablasDocumento &tablas)
{
    const FilasInforme encabezado = filas.Tabla(tablas.documento);
    const FilasInforme lineas = filas.Tabla(tablas.detalle);
    const FilasInforme electronica = filas.Tabla(TablaElectronica);
    FilasInforme impresion;
    for (const ColumnaImpresion &c : ColumnasImpresion)
        impresion.columnas << QString::fromUtf16(c.nombre);
    // Only the first electronic row is printed; -1 makes every electronic column NULL when there
    // is none.
    const int e = electronica.filas.isEmpty() ? -1 : 0;
    // One header with three lines gives three rows; two headers with no lines give two rows, each
    // with NULL line columns.
    for (int h = 0; h < encabezado.filas.size(); ++h) {
        const int renglones = qMax(1, int(lineas.filas.size()));
        for (int l = 0; l < renglones; ++l) {
            QVariantList fila;
            for (const ColumnaImpresion &c : ColumnasImpresion) {
                const QString columna = QString::fromUtf16(c.columna);
                switch (c.origen) {
                case Origen::Encabezado:
                    fila << De(encabezado, h, columna);
                    break;
                case Origen::Electronica:
                    fila << De(electronica, e, columna);
                    break;
                case Origen::Linea:
                    // With no lines, the single pass reads row -1, so every line column is NULL.
                    fila << De(lineas, lineas.filas.isEmpty() ? -1 : l, columna);
                    break;
                case Origen::Calculada:
                    fila << Calculada(columna, encabezado, h, electronica, e);
                    break;
                }
            }
            impresion.filas << fila;
        }
    }
    // The print table replaces any earlier one, and the source tables stay in 'filas'.
    filas.impresion = impresion;
}

// Reads with a local error, so 'error' is touched only on failure.
bool Leer(const QString &sql, const QVariantList &valores, FilasInforme &filas, ErrorBD *error)
{
    OrigenSql origen(sql, valores);
    ErrorBD fallo;
    if (origen.Leer(filas, fallo))
        return true;
    Anotar(error, fallo);
    return false;
}

// The tables of a document kind, from the fixed list.
bool TablasConocidas(const QString &documento, TablasDocumento &tablas, ErrorBD *error)
{
    const std::optional<TablasDocumento> conocidas = TablasDe(documento);
    if (!conocidas)
        return Fallar(error, u"\""_s + documento + u"\" no es un tipo de documento"_s);
    tablas = *conocidas;
    return true;
}

// Whether the document may be numbered: false after a failure; true with
// 'cargado' false when no seal certificate is stored, and nothing to do.
bool Numerable(const DocumentoCapturado &doc, TablasDocumento &tablas, bool &cargado, ErrorBD *error)
{
    // Reset first, so a failed kind check or settings read never leaves a stale true.
    cargado = false;
    if (!TablasConocidas(doc.cmbDocumento, tablas, error))
        return false;
    const std::optional<bool> hay = CertificadoCargado(error);
    // A failed read counts as no certificate, but the false return tells the caller it was a
    // failure, not an absence.
    cargado = hay.value_or(false);
    return hay.has_value();
}

} // namespace

Rechazo ValidarDocumentoBasico(DocumentoCapturado &doc, QString *serie)
{
    // Cleared first, so a branch rejection leaves the series empty.
    serie->clear();
    if (EnBlanco(doc.cmbSucursal)) {
        Rechazo r = CampoRequerido(u"cmbSucursal"_s, RequeridoKantelo);
        // The branch rejection is reported without moving the focus.
        r.enfocar = false;
        return r;
    }
    if (Rechazo r = ValidaCampoDocumento(doc, serie))
        return r;

    // blancas collects the required boxes already found filled. seguir adds them to whatever the
    // returned rejection carries, so each later rejection lists every box checked before it.
    QStringList blancas;
    const auto seguir = [&blancas](Rechazo r) {
        blancas += r.blancas;
        r.blancas = blancas;
        return r;
    };
    const std::pair<const char *, const QString &> requeridas[] = {
        {"txtLugarExpedicion", doc.txtLugarExpedicion}, {"txtRegimen", doc.txtRegimen},
        {"txtDireccion", doc.txtDireccion},             {"txtColonia", doc.txtColonia},
        {"txtCiudad", doc.txtCiudad},                   {"txtEstado", doc.txtEstado},
        {"txtCodigoPostal", doc.txtCodigoPostal},       {"txtPais", doc.txtPais},
    };
    // Stops at the first empty box in this order, and the boxes before it are sent along as
    // filled.
    for (const auto &[caja, texto] : requeridas) {
        const QString nombre = QString::fromLatin1(caja);
        if (EnBlanco(texto))
            return seguir(CampoRequerido(nombre, RequeridoZorvat));
        blancas << nombre;
    }

    const Mensajes::Icono aviso = Mensajes::Icono::Exclamacion;
    const QString &kantelo = Mensajes::TituloAplicacion;
    if (EnBlanco(doc.txtNombreCliente))
        return seguir(Detener(u"txtNombreCliente"_s, MensajeNombreRequerido, kantelo, true, true, aviso));
    if (EnBlanco(doc.txtRFC))
        return seguir(Detener(u"txtRFC"_s, MensajeRFCRequerido, kantelo, true, true, aviso));
    // ConfiguraRFC's result counts as a rejection only when it holds one; an empty result passes
    // on to the payment method.
    if (Rechazo r = seguir(ConfiguraRFC(u"txtRFC"_s, doc.txtRFC)))
        return r;
    if (EnBlanco(doc.txtMetodoPago))
        return seguir(Detener(u"txtMetodoPago"_s, MensajeMetodoPagoRequerido, kantelo, true, true, aviso));
    // The same length rule as on leaving the box, told as a warning.
    if (Rechazo r = ValidarNumCtaPag(doc.txtNumCtaPag)) {
        r.titulo = kantelo;
        r.icono = aviso;
        return seguir(r);
    }
    // Any currency besides PESOS and MXN needs a nonzero exchange rate: a DOLARES document with
    // rate 0 is stopped.
    if (doc.cmbTipoMoneda != u"PESOS" && doc.cmbTipoMoneda != u"MXN" && doc.tdbTipoCambio.EsCero())
        return seguir(Detener({}, MensajeTipoCambioBasico, kantelo, false, false, Mensajes::Icono::Ninguno));

    // Texts are normalized only after every check above passed, so a rejected document keeps its
    // boxes as typed.
    for (QString *texto : {&doc.txtMetodoPago, &doc.txtNumCtaPag, &doc.txtLugarExpedicion, &doc.txtRegimen,
                           &doc.txtNombreCliente, &doc.txtDireccion, &doc.txtColonia, &doc.txtCiudad, &doc.txtEstado,
                           &doc.txtCodigoPostal, &doc.txtPais})
        *texto = ModEstandar::NormalizarTexto(*texto);
    // The line count comes after normalizing, so a document stopped for having no lines still
    // returns its normalized texts.
    if (doc.PartidasFactura <= 0)
        return seguir(Detener({}, MensajePartidasBasico, TituloPartidasBasico, false, false, aviso));
    // An empty rejection means valid, and it still carries the list of filled boxes.
    return seguir({});
}

const QStringList &ColumnasEncabezadoBasico()
{
    // The order must match the values EncabezadoBasico returns, one for one. The insert, the
    // read-back query and the in-memory preview all pair them by position.
    static const QStringList columnas = {
        u"CANCELADA"_s,      u"SUCURSAL"_s,      u"FOLIO"_s,         u"SERIE"_s,          u"MONEDA"_s,
        u"TIPOCAMBIO"_s,     u"FECHA"_s,         u"SUBTOTAL"_s,      u"TOTALIMPUESTO"_s,  u"IEPS"_s,
        u"PORCENTAJEIEPS"_s, u"DESCRIPDESCUENTO"_s, u"DESCUENTO"_s,  u"TOTAL"_s,          u"CLIENTE"_s,
        u"NOMBRE"_s,         u"DIRECCION"_s,     u"COLONIA"_s,       u"CIUDAD"_s,         u"ESTADO"_s,
        u"DELEGACION"_s,     u"CP"_s,            u"RFC"_s,           u"PAIS"_s,           u"PLAZO"_s,
        u"VENDEDOR"_s,       u"NOMVENDEDOR"_s,   u"FOLIOANTERIOR"_s, u"SERIEANTERIOR"_s,  u"CORREO"_s,
        u"OBSERVACIONES"_s,  u"GENFACTURA"_s,    u"INGRESOPOR"_s,    u"PORCENTAJEIVA"_s,  u"IMPUESTOPARTIDA"_s,
        u"PAGARE"_s,         u"GARANTIA"_s,      u"SERVICIO"_s,      u"PROMOCION"_s,      u"CUPON"_s,
        u"DESGLOCE"_s,       u"RETIVA"_s,        u"RETISR"_s,        u"RETENCION1"_s,     u"RETENCION2"_s,
        u"DESCRIPRET1"_s,    u"DESCRIPRET2"_s,   u"LETRA"_s,         u"QUE"_s,            u"QUIEN"_s,
        u"CUANDO"_s,         u"DONDE"_s,         u"METODOPAGO"_s,    u"LUGAREXPEDICION"_s, u"REGIMEN"_s,
        u"NUMCTAPAG"_s,      u"ALMACEN"_s,
    };
    return columnas;
}

const QStringList &ColumnasLineaBasica()
{
    // Matches LineasBasicas' value order position by position.
    static const QStringList columnas = {u"FOLIO"_s,    u"SERIE"_s,    u"PARTIDA"_s,   u"ARTICULO"_s,
                                         u"DESCRIPCION"_s, u"CANTIDAD"_s, u"UNIDAD"_s, u"PRECIO"_s,
                                         u"IMPUESTO"_s, u"DESCUENTOART"_s, u"IMPORTE"_s, u"QUE"_s,
                                         u"QUIEN"_s,    u"CUANDO"_s,   u"DONDE"_s};
    return columnas;
}

// Builds the header's values in ColumnasEncabezadoBasico's order. FECHA is the server time four
// minutes earlier, while CUANDO holds it unchanged. MONEDA keeps only the first letter. RETIVA is
// the IVA retention plus the other retentions: 16.00 and 4.00 store 20.00, with 16.00 in
// RETENCION1 and 4.00 in RETENCION2.
QVariantList EncabezadoBasico(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                              const QDateTime &hora)
{
    // The old path's fixed customer and salesman: it looked neither up.
    return {0,
            Texto(doc.cmbSucursal),
            folio,
            Texto(serie),
            Texto(doc.cmbTipoMoneda.left(1)),
            Numero(doc.tdbTipoCambio, EscalaTipoCambio),
            hora.addSecs(-4 * 60),
            Numero(doc.tdbSubtotal, EscalaDinero),
            Numero(doc.tdbImpuesto, EscalaDinero),
            Numero(doc.tdbIeps, EscalaDinero),
            // The window has no box for the IEPS rate.
            Numero(Decimal(), EscalaDinero),
            Texto(doc.txtDescuento),
            Numero(doc.tdbDescuento, EscalaDinero),
            Numero(doc.tdbTotal, EscalaDinero),
            u"1"_s,
            Texto(doc.txtNombreCliente),
            Texto(CONVERTIRMAY(doc.txtDireccion)),
            Texto(CONVERTIRMAY(doc.txtColonia)),
            Texto(CONVERTIRMAY(doc.txtCiudad)),
            Texto(CONVERTIRMAY(doc.txtEstado)),
            Texto(CONVERTIRMAY(doc.txtDelegacion)),
            Texto(doc.txtCodigoPostal),
            Texto(doc.txtRFC),
            Texto(CONVERTIRMAY(doc.txtPais)),
            Entero(doc.tdbPlazo),
            1,
            Texto(ModEstandar::UsuarioSesion),
            // No previous document: the column holds a number, so "none" is NULL.
            QVariant(QMetaType(QMetaType::Int)),
            u""_s,
            Texto(doc.txtCorreoElectronico),
            Texto(CONVERTIRMAY(doc.txtObservaciones)),
            u"S"_s,
            Texto(doc.txtIngresoPor),
            Entero(doc.tdbPorcentajeIva),
            doc.chkImpuestoPartida ? 1 : 0,
            Texto(doc.TextoPagare),
            Texto(doc.TextoGarantia),
            Texto(doc.TextoServicio),
            Texto(doc.TextoPromociones),
            Texto(doc.TextoCupones),
            doc.chkDesgloceIva ? 1 : 0,
            Numero(doc.tdbRetencionIVA + doc.tdbOtrasRetenciones, EscalaDinero),
            Numero(doc.tdbRetencionISR, EscalaDinero),
            Numero(doc.tdbRetencionIVA, EscalaDinero),
            Numero(doc.tdbOtrasRetenciones, EscalaDinero),
            Texto(doc.txtDescripRet1),
            Texto(doc.txtDescripRet2),
            Texto(doc.txtImporteLetra),
            u"A"_s,
            Texto(ModEstandar::UsuarioSesion),
            hora,
            Texto(ModEstandar::NombreEquipo),
            Texto(doc.txtMetodoPago),
            Texto(doc.txtLugarExpedicion),
            Texto(doc.txtRegimen),
            Texto(doc.txtNumCtaPag),
            // The number the warehouse's text starts with.
            qint32(Decimal::Leer(doc.CmbAlmacen).Entero().value_or(0))};
}

// Builds one row per captured line, numbered from PARTIDA 1. Only the first PartidasFactura lines
// are taken, never more than were captured: a count of 5 with 3 lines gives 3 rows, and a negative
// count gives none.
QList<QVariantList> LineasBasicas(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                  const QDateTime &hora)
{
    QList<QVariantList> filas;
    const qsizetype renglones = qMin(qsizetype(qMax(doc.PartidasFactura, 0)), doc.lineas.size());
    const std::optional<TablasDocumento> tablas = TablasDe(doc.cmbDocumento);
    // An unknown kind falls back to the grid's own line table for reading the cells.
    const QString detalle = tablas ? tablas->detalle : ModMSFlexGrid::TablaLineas;
    // Line amounts are bound as they are, without the rounding the header's amounts get.
    const auto numero = [](const Decimal &valor) { return QVariant::fromValue(valor); };
    for (qsizetype r = 0; r < renglones; ++r) {
        const QStringList &linea = doc.lineas.at(r);
        const ModMSFlexGrid::LineaGuardada l = LineaDeCeldas(linea, detalle);
        filas.append({folio, Texto(serie), qint32(r + 1), Texto(linea.value(ColLinea::Articulo)),
                      Texto(CONVERTIRMAY(linea.value(ColLinea::Descripcion))), numero(l.cantidad),
                      Texto(linea.value(ColLinea::Unidad).trimmed()), numero(l.precio),
                      numero(CeldaEnColumna(linea, ColLinea::Impuesto, detalle, u"IMPUESTO"_s)),
                      numero(l.descuento), numero(l.importe), u"A"_s, Texto(ModEstandar::UsuarioSesion), hora,
                      Texto(ModEstandar::NombreEquipo)});
    }
    return filas;
}

bool InsertarDocumentoBasico(const DocumentoCapturado &doc, const QString &serie, qint32 *folio, ErrorBD *error)
{
    *folio = 0;
    TablasDocumento tablas;
    bool cargado = false;
    // With no certificate this returns true with folio 0, and nothing is written.
    const bool numerable = Numerable(doc, tablas, cargado, error);
    if (!numerable || !cargado)
        return numerable;

    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The transaction must be open before TraeFolio, which refuses to run outside one.
    Transaccion guardado(db);
    if (!guardado.Valida()) {
        // A failure that carries no error text is reported as a terminated transaction.
        Anotar(error, guardado.Error().hay() ? guardado.Error() : Transaccion::ErrorTerminada());
        return false;
    }
    const qint32 nuevo = TraeFolio(tablas.documento, serie, error);
    // 0 is TraeFolio's failure value, and its cause is already in 'error'.
    if (nuevo <= 0)
        return false;
    // One server time stamps the header and every line.
    const QDateTime hora = Dialecto::De(db).HoraServidor(db);

    Consulta encabezado(db, Sentencias::Insertar(tablas.documento, ColumnasEncabezadoBasico()));
    for (const QVariant &valor : Enlazables(EncabezadoBasico(doc, serie, nuevo, hora)))
        encabezado << valor;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(error);
    QList<QVariantList> filas;
    for (const QVariantList &linea : LineasBasicas(doc, serie, nuevo, hora))
        filas.append(Enlazables(linea));
    Consulta lineas(db, Sentencias::Insertar(tablas.detalle, ColumnasLineaBasica()));
    // All lines go in one batch after the header. Any failure returns before Confirmar, so the
    // folio is handed back only after the commit.
    if (!lineas.EjecutarFilas(filas))
        return lineas.Fallo(error);
    if (!guardado.Confirmar()) {
        Anotar(error, guardado.Error().hay() ? guardado.Error() : Transaccion::ErrorTerminada());
        return false;
    }
    *folio = nuevo;
    return true;
}

bool FolioVistaPreviaBasica(const DocumentoCapturado &doc, const QString &serie, qint32 *folio, ErrorBD *error)
{
    *folio = 0;
    TablasDocumento tablas;
    bool cargado = false;
    const bool numerable = Numerable(doc, tablas, cargado, error);
    if (!numerable || !cargado)
        return numerable;
    // Failure is judged by the local error, not by the returned number.
    ErrorBD fallo;
    const qint32 siguiente = SiguienteFolio(tablas.documento, serie, &fallo);
    if (fallo.hay()) {
        Anotar(error, fallo);
        return false;
    }
    *folio = siguiente;
    return true;
}

bool LeerFilasImpresionBasica(const QString &documento, const QString &serie, qint32 folio, FilasDocumento &filas,
                              ErrorBD *error)
{
    TablasDocumento tablas;
    if (!TablasConocidas(documento, tablas, error))
        return false;
    // Cleared before reading, so tables from an earlier call do not mix in.
    filas = {};
    const QVariantList clave = {folio, serie};
    const QString donde = u" WHERE FOLIO = ? AND SERIE = ?"_s;
    // All three reads use the same folio and series key. Header rows come ordered by branch, since
    // two branches may share a series and folio, and lines come ordered by PARTIDA.
    if (!Leer(u"SELECT "_s + ColumnasEncabezadoBasico().join(u", "_s) + u" FROM "_s + tablas.documento + donde +
                  u" ORDER BY SUCURSAL"_s,
              clave, filas.Tabla(tablas.documento), error) ||
        !Leer(u"SELECT "_s + ColumnasLineaBasica().join(u", "_s) + u" FROM "_s + tablas.detalle + donde +
                  u" ORDER BY PARTIDA"_s,
              clave, filas.Tabla(tablas.detalle), error) ||
        !Leer(u"SELECT "_s + ColumnasElectronicas().join(u", "_s) + u" FROM "_s + TablaElectronica + donde, clave,
              filas.Tabla(TablaElectronica), error))
        return false;
    ComponerImpresion(filas, tablas);
    return true;
}

bool ComponerFilasImpresionBasica(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                  FilasDocumento &filas, ErrorBD *error)
{
    filas = {};
    TablasDocumento tablas;
    if (!TablasConocidas(doc.cmbDocumento, tablas, error))
        return false;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The preview stamps the current server time, as a save would.
    const QDateTime hora = Dialecto::De(db).HoraServidor(db);
    FilasInforme &encabezado = filas.Tabla(tablas.documento);
    encabezado.columnas = ColumnasEncabezadoBasico();
    // The unsaved document becomes one header row plus its lines, shaped like rows read back, so
    // ComponerImpresion treats both paths alike.
    encabezado.filas = {Leidos(EncabezadoBasico(doc, serie, folio, hora))};
    FilasInforme &lineas = filas.Tabla(tablas.detalle);
    lineas.columnas = ColumnasLineaBasica();
    for (const QVariantList &linea : LineasBasicas(doc, serie, folio, hora))
        lineas.filas.append(Leidos(linea));
    // No electronic data exists before saving: the table has its columns but no rows, so those
    // columns print NULL.
    filas.Tabla(TablaElectronica).columnas = ColumnasElectronicas();
    ComponerImpresion(filas, tablas);
    return true;
}

bool ImprimirDocumentoBasico(const DocumentoCapturado &doc, const QString &serie, qint32 folio, qint16 opcion,
                             ErrorBD *error)
{
    const std::optional<TablasDocumento> tablas = TablasDe(doc.cmbDocumento);
    // Every kind except quotes returns success without printing.
    if (!tablas || tablas->documento != TablaCotizaciones)
        return true;
    // Option 1 prints the saved quote, and any other option previews it.
    const auto &imprimir = opcion == 1 ? Reporte::ImprimeCotizacion : ReportePreview::VistaPreviaCotizacion;
    // When no printer routine is set, the call counts as success.
    if (!imprimir)
        return true;
    FilasDocumento filas;
    // Option 1 reads the stored rows by folio. A preview composes the rows from the captured
    // document, which need not be saved.
    if (opcion == 1 ? !LeerFilasImpresionBasica(doc.cmbDocumento, serie, folio, filas, error)
                    : !ComponerFilasImpresionBasica(doc, serie, folio, filas, error))
        return false;
    Reporte::Impresion impresion;
    impresion.serie = serie;
    impresion.folio = folio;
    impresion.opcion = opcion;
    impresion.impuestoPartida = doc.chkImpuestoPartida ? 1 : 0;
    impresion.desglose = doc.chkDesgloceIva ? 1 : 0;
    ErrorBD fallo;
    if (imprimir(filas, impresion, fallo))
        return true;
    // A printing failure without its own text gets a generic message.
    Anotar(error, fallo.hay() ? fallo : ErrorBD::Rechazo(u"La cotización no se pudo imprimir"_s));
    return false;
}

} // namespace ModFacturacion
