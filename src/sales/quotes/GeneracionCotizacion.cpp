/*
 * Validates a captured quote, then either saves and prints it or builds preview rows without
 * saving. GenerarDocumento and VistaPreviaDocumento go through Ejecutar, and ValidarCotizacion
 * checks the boxes in order and normalizes the texts of the document it is given.
 * GuardarCotizacion then applies ComoSeGuarda and calls Generar or Previsualizar. Generar takes a
 * folio, writes the header, the lines and the taxes in one transaction, then reads the saved quote
 * back and prints it. Previsualizar builds the same header and line values in memory under the
 * next folio. Encabezado and Lineas serve both paths, so a preview shows what a save would store.
 */
#include "GeneracionCotizacion.h"

#include "FilasCotizacion.h"

#include "sales/invoice/FolioDocumento.h"
#include "sales/invoice/MovimientosFactura.h"
#include "sales/invoice/ValoresGuardado.h"

#include "core/base/ModEstandarTexto.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "output/OrigenDatos.h"
#include "output/Reporte.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

using namespace Qt::StringLiterals;

namespace ModCotizaciones {

using namespace ModFacturacion;

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

// The exchange rate's and the tax totals' scale (the headers' money:
// ValoresGuardado.h; the lines': core/db/EscalasColumnas.h). Values are
// rounded before they are bound, so both engines keep the same and a preview
// shows what a save would store.
constexpr int EscalaTasa = 6;
// The line table's name is passed to LineaDeCeldas and CeldaEnColumna when a grid row is read.
const QString TablaDetalle = u"DETCOT"_s;

constexpr auto Texto = &TextoColumna;

QVariant Numero(const Decimal &valor, int escala)
{
    return QVariant::fromValue(valor.Redondear(escala));
}

// A value whose rounded form gives no integer from Entero() is stored as 0.
QVariant Entero(const Decimal &valor)
{
    return qint32(valor.Redondear(0).Entero().value_or(0));
}

// A grid cell read as a number: trimmed, its commas removed, its leading
// number (none: 0).
Decimal Celda(const QStringList &linea, int columna)
{
    return Decimal::Leer(linea.value(columna).trimmed());
}

// The key part of a "key - description" text, as ObtenerClaveTexto splits it on "-".
QString Clave(const QString &texto)
{
    return Mod_Helper_Pagos20::ObtenerClaveTexto(texto, u"-"_s);
}

// A stop carrying only a database error, with no box named.
Rechazo Fallo(const ErrorBD &error)
{
    Rechazo r;
    r.detener = true;
    r.error = error;
    return r;
}

// The catalog checks: a box names its row by the key before " - " or by a
// typed description; the place of issue by its postal code alone; the
// fiscal residence only when filled.
Rechazo RevisarCatalogos(const DocumentoCapturado &doc)
{
    struct Revision {
        const char *caja;
        const QString &texto;
        int catalogo; // of Mod_Helper_Pagos20; -1 the postal codes by key
        const char16_t *mensaje;
    };
    const Revision revisiones[] = {
        {"txtFormaPago", doc.txtFormaPago, 0, u"La Forma de Pago no es Válido."},
        {"txtTipoDeComprobante", doc.txtTipoDeComprobante, 5, u"El Tipo de Comprobante no es Válido."},
        {"txtMetodoPago", doc.txtMetodoPago, 1, u"El Metodo de Pago no es Válido."},
        {"txtLugarExpedicion", doc.txtLugarExpedicion, -1, u"El Lugar de Expedición no es Válido."},
        {"txtResidenciaFiscal", doc.txtResidenciaFiscal, 8, u"La Residencia Fiscal no es Válido."},
        {"txtUsoCFDI", doc.txtUsoCFDI, 6, u"El Uso CFDI no es Válido."},
        {"txtMoneda", doc.txtMoneda, 2, u"La Moneda no es Válido."},
    };
    // The first failing box stops the loop. A lookup error returns as Fallo before any not-found
    // message, so the user never sees a catalog failure reported as an invalid value.
    for (const Revision &revision : revisiones) {
        const QString caja = QString::fromLatin1(revision.caja);
        if (caja == u"txtResidenciaFiscal"_s && EnBlanco(revision.texto))
            continue;
        ErrorBD error;
        bool existe = false;
        // The postal code is matched by its whole text, not by a key taken from it.
        if (revision.catalogo < 0) {
            Consulta q(u"SELECT C_CODIGOPOSTAL FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?"_s);
            q << revision.texto;
            if (!q.Ejecutar())
                error = q.Error();
            else
                existe = q.Siguiente();
        } else {
            existe = Mod_Helper_Pagos20::ExisteEnCatalogo(Clave(revision.texto), revision.catalogo, &error);
        }
        if (error.hay())
            return Fallo(error);
        if (!existe)
            return Detener(caja, QString::fromUtf16(revision.mensaje), TituloZorvat, true, true);
    }
    return {};
}

// Carries the taken folio and the first error out of Escribir.
struct Guardado {
    qint32 folio = 0;
    ErrorBD error;
};

// Inside the transaction, in the lock order every document save keeps: the
// header table (with the folio), then the stock rows.
bool Escribir(const DocumentoCapturado &doc, const QString &serie, const QString &tabla,
              const QString &detalle, Guardado &g)
{
    // A folio of 0 or less means TraeFolio failed, and its error is already in g.error.
    g.folio = TraeFolio(tabla, serie, &g.error);
    if (g.folio <= 0)
        return false;
    if (!CrearExistenciasFaltantes(doc, &g.error))
        return false;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The server's clock dates the quote. FECHA is four minutes before CUANDO: with a server time
    // of 10:00:00, FECHA is 09:56:00 and CUANDO 10:00:00.
    const QDateTime cuando = Dialecto::De(db).HoraServidor(db);
    Consulta encabezado(db, Sentencias::Insertar(tabla, ColumnasEncabezado()));
    for (const QVariant &valor : Enlazables(Encabezado(doc, serie, g.folio, cuando.addSecs(-4 * 60), cuando)))
        encabezado << valor;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(&g.error);
    QList<QVariantList> filas;
    for (const QVariantList &linea : Lineas(doc, serie, g.folio, cuando))
        filas << Enlazables(linea);
    Consulta lineas(db, Sentencias::Insertar(detalle, ColumnasLinea()));
    // All lines go in one call, and the first failure stops the save with its error.
    if (!lineas.EjecutarFilas(filas))
        return lineas.Fallo(&g.error);
    // The capture's temporary taxes go with the commit that copied them.
    return ModMSFlexGrid::GuardarImpuestosDocumento(doc.FolioTempFactura, serie, g.folio, &g.error) &&
           ModMSFlexGrid::BorrarImpuestosDocumento(doc.FolioTempFactura, &g.error);
}

// Saving prints with IsPreview and MustStateOpen false. The preview sets both true.
Reporte::Impresion Opciones(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                            bool vistaPrevia)
{
    Reporte::Impresion impresion;
    impresion.serie = serie;
    impresion.folio = folio;
    impresion.opcion = 1;
    impresion.impuestoPartida = doc.chkImpuestoPartida ? 1 : 0;
    impresion.desglose = doc.chkDesgloceIva ? 1 : 0;
    impresion.IsPreview = vistaPrevia;
    impresion.MustStateOpen = vistaPrevia;
    return impresion;
}

ResultadoCotizacion Generar(const DocumentoCapturado &doc, const QString &serie, ResultadoCotizacion r)
{
    // The quote's table pair is taken without a check that TablasDe found one.
    const TablasDocumento tablas = *TablasDe(DocumentoCotizacion);
    // An empty optional returns with the error already in r.error. False returns with the
    // no-certificate message and saves nothing.
    const std::optional<bool> cargado = CertificadoCargado(&r.error);
    if (!cargado)
        return r;
    if (!*cargado) {
        r.mensaje = MensajeSinCertificado;
        return r;
    }
    Guardado g;
    {
        Transaccion transaccion;
        if (!transaccion.Valida()) {
            r.error = transaccion.Error().hay() ? transaccion.Error() : Transaccion::ErrorTerminada();
            return r;
        }
        if (!Escribir(doc, serie, tablas.documento, tablas.detalle, g) || !transaccion.Confirmar()) {
            // The save's own error comes first, then the transaction's, then a generic
            // ended-transaction error when neither holds one.
            r.error = g.error.hay()               ? g.error
                      : transaccion.Error().hay() ? transaccion.Error()
                                                  : Transaccion::ErrorTerminada();
            return r;
        }
    }
    // From here on the quote is stored. Read and print failures go only to errorImpresion and
    // leave guardado true.
    r.guardado = true;
    r.folio = g.folio;
    r.reiniciar = true;
    // Reads the quote back with an empty tipoComprobante, the same value the quote window uses.
    if (!LeerFilasCotizacion(doc.cmbSucursal, serie, g.folio, {}, r.filas, r.errorImpresion))
        return r;
    // Printing is skipped when no print function is set. A false result with no error gets a
    // generic message.
    if (Reporte::ImprimeCotizacion &&
        !Reporte::ImprimeCotizacion(r.filas, Opciones(doc, serie, g.folio, false), r.errorImpresion) &&
        !r.errorImpresion.hay())
        r.errorImpresion = ErrorBD::Rechazo(u"La cotización no se pudo imprimir"_s);
    return r;
}

ResultadoCotizacion Previsualizar(const DocumentoCapturado &doc, const QString &serie, ResultadoCotizacion r)
{
    const TablasDocumento tablas = *TablasDe(DocumentoCotizacion);
    // SiguienteFolio is used here, where saving uses TraeFolio. A folio of 0 or less returns with
    // r.error set.
    const qint32 folio = SiguienteFolio(tablas.documento, serie, &r.error);
    if (folio <= 0)
        return r;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QDateTime cuando = Dialecto::De(db).HoraServidor(db);
    FilasInforme &encabezado = r.filas.Tabla(tablas.documento);
    encabezado.columnas = ColumnasEncabezado();
    encabezado.filas = {Leidos(Encabezado(doc, serie, folio, cuando.addSecs(-4 * 60), cuando))};
    FilasInforme &lineas = r.filas.Tabla(tablas.detalle);
    lineas.columnas = ColumnasLinea();
    for (const QVariantList &linea : Lineas(doc, serie, folio, cuando))
        lineas.filas << Leidos(linea);
    // The taxes are read from the capture's temporary rows under the previewed series and folio.
    FilasInforme &impuestos = r.filas.Tabla(u"IMPUESTOS"_s);
    impuestos.columnas = ModMSFlexGrid::ColumnasImpuestosDocumento();
    if (!ModMSFlexGrid::LeerImpuestosDocumento(doc.FolioTempFactura, serie, folio, impuestos.filas, &r.error))
        return r;
    // The same composing that LeerFilasCotizacion applies to a stored quote, so the preview rows
    // match a printout's columns.
    ComponerImpresion(r.filas, {});
    r.folio = folio;
    // Errors here go to r.error, not errorImpresion, and guardado stays false.
    if (ReportePreview::VistaPreviaCotizacion &&
        !ReportePreview::VistaPreviaCotizacion(r.filas, Opciones(doc, serie, folio, true), r.error) &&
        !r.error.hay())
        r.error = ErrorBD::Rechazo(u"La vista previa de la cotización no se pudo mostrar"_s);
    return r;
}

ResultadoCotizacion Ejecutar(const DocumentoCapturado &capturado, Modo modo)
{
    ResultadoCotizacion r;
    r.documento = capturado;
    // The copy in r.documento is the one ValidarCotizacion normalizes and the one that is saved.
    // On rejection it comes back with the serie found so far.
    r.rechazo = ValidarCotizacion(r.documento, &r.serie);
    if (r.rechazo)
        return r;
    ResultadoCotizacion guardado = GuardarCotizacion(r.documento, r.serie, modo);
    // Copies the empty rejection left when validation passed.
    guardado.rechazo = r.rechazo;
    return guardado;
}

} // namespace

Rechazo ValidarCotizacion(DocumentoCapturado &doc, QString *serie)
{
    // From here on the boxes that pass are painted white as they go.
    QStringList blancas;
    // Each check's white boxes are added to those of the checks before it. Every returned Rechazo
    // therefore lists all the boxes passed so far, and the caller can paint them together.
    const auto seguir = [&blancas](Rechazo r) {
        blancas += r.blancas;
        r.blancas = blancas;
        return r;
    };
    // The branch check sees the document set to a quote, while doc keeps its own document box.
    DocumentoCapturado deCotizacion = doc;
    deCotizacion.cmbDocumento = DocumentoCotizacion;
    // The branch's box is refused only empty, as the quote always did.
    if (Rechazo r = seguir(ValidarSucursalYEmisor(deCotizacion, serie, true, SinSerieCotizaciones)))
        return r;
    const std::pair<const char *, const QString &> combos[] = {
        {"txtFormaPago", doc.txtFormaPago},   {"txtTipoDeComprobante", doc.txtTipoDeComprobante},
        {"txtMetodoPago", doc.txtMetodoPago}, {"txtUsoCFDI", doc.txtUsoCFDI},
        {"txtMoneda", doc.txtMoneda},
    };
    for (const auto &[caja, texto] : combos)
        if (Rechazo r = seguir(ValidarComboRequerido(QString::fromLatin1(caja), texto)))
            return r;
    const QString &kantelo = Mensajes::TituloAplicacion;
    if (EnBlanco(doc.txtNombreCliente))
        return seguir(
            Detener(u"txtNombreCliente"_s, u"El Nombre/Razón Social es requerido,"_s, kantelo, true, true));
    if (EnBlanco(doc.txtRFC))
        return seguir(Detener(u"txtRFC"_s, u"El RFC es requerido,"_s, kantelo, true, true));
    if (Rechazo r = seguir(ConfiguraRFC(u"txtRFC"_s, doc.txtRFC)))
        return r;
    if (Rechazo r = seguir(RevisarCatalogos(doc)))
        return r;
    if (Rechazo r = seguir(RevisarTipoCambio(doc.txtMoneda, doc.tdbTipoCambio)))
        return r;

    // The texts are normalized only after every check above has passed. The account number is
    // normalized only when it is filled.
    for (QString *texto : {&doc.txtLugarExpedicion, &doc.txtRegimen})
        *texto = ModEstandar::NormalizarTexto(*texto);
    if (!EnBlanco(doc.txtNumCtaPag))
        doc.txtNumCtaPag = ModEstandar::NormalizarTexto(doc.txtNumCtaPag);
    for (QString *texto : {&doc.txtNombreCliente, &doc.txtDireccion, &doc.txtColonia, &doc.txtCiudad,
                           &doc.txtEstado, &doc.txtCodigoPostal, &doc.txtPais})
        *texto = ModEstandar::NormalizarTexto(*texto);

    // The line and tax-row counts come last and name no box, so these rejections arrive with the
    // texts already normalized.
    if (doc.PartidasFactura < 1)
        return seguir(Detener({}, MensajePartidas, TituloPartidas, false, false));
    if (doc.RenglonesImpuestosFactura < 1)
        return seguir(Detener({}, MensajeImpuestos, ModFacturacion::TituloPartidas, false, false));
    return seguir({});
}

// "Pago" and "Traslado" match by their whole trimmed text, and other texts match by key. "P -
// Pago" gives P, which is true, and "I - Ingreso" is false. A bare "P" has no " - " and is false.
bool TipoSinImportes(const QString &txtTipoDeComprobante)
{
    const QString texto = txtTipoDeComprobante.trimmed();
    if (texto == u"Pago"_s || texto == u"Traslado"_s)
        return true;
    if (!texto.contains(u" - "_s))
        return false;
    const QString clave = Clave(texto);
    return clave == u"P"_s || clave == u"T"_s;
}

DocumentoCapturado ComoSeGuarda(DocumentoCapturado doc)
{
    // For payment and transfer types these five amounts are set to Decimal() before saving. Tax,
    // IEPS and the retentions are kept as captured.
    if (TipoSinImportes(doc.txtTipoDeComprobante)) {
        for (Decimal *importe : {&doc.tdbSubtotal, &doc.tdbDescuento, &doc.TDBTotalImpuestosTraslados,
                                 &doc.TDBTotalImpuestosRetenidos, &doc.tdbTotal})
            *importe = Decimal();
    }
    return doc;
}

// Pairs by position with Encabezado's values, both for the insert and for the preview table, so a
// column added here needs its value at the same place there.
const QStringList &ColumnasEncabezado()
{
    static const QStringList columnas = {
        u"CANCELADA"_s,
        u"SUCURSAL"_s,
        u"FOLIO"_s,
        u"SERIE"_s,
        u"MONEDA"_s,
        u"TIPOCAMBIO"_s,
        u"FECHA"_s,
        u"SUBTOTAL"_s,
        u"TOTALIMPUESTO"_s,
        u"IEPS"_s,
        u"PORCENTAJEIEPS"_s,
        u"DESCRIPDESCUENTO"_s,
        u"DESCUENTO"_s,
        u"TOTAL"_s,
        u"CLIENTE"_s,
        u"NOMBRE"_s,
        u"DIRECCION"_s,
        u"COLONIA"_s,
        u"CIUDAD"_s,
        u"ESTADO"_s,
        u"DELEGACION"_s,
        u"CP"_s,
        u"RFC"_s,
        u"PAIS"_s,
        u"PLAZO"_s,
        u"VENDEDOR"_s,
        u"NOMVENDEDOR"_s,
        u"FOLIOANTERIOR"_s,
        u"SERIEANTERIOR"_s,
        u"CORREO"_s,
        u"OBSERVACIONES"_s,
        u"GENFACTURA"_s,
        u"INGRESOPOR"_s,
        u"PORCENTAJEIVA"_s,
        u"IMPUESTOPARTIDA"_s,
        u"PAGARE"_s,
        u"GARANTIA"_s,
        u"SERVICIO"_s,
        u"PROMOCION"_s,
        u"CUPON"_s,
        u"DESGLOCE"_s,
        u"RETIVA"_s,
        u"RETISR"_s,
        u"RETENCION1"_s,
        u"RETENCION2"_s,
        u"DESCRIPRET1"_s,
        u"DESCRIPRET2"_s,
        u"LETRA"_s,
        u"QUE"_s,
        u"QUIEN"_s,
        u"CUANDO"_s,
        u"DONDE"_s,
        u"METODOPAGO"_s,
        u"LUGAREXPEDICION"_s,
        u"REGIMEN"_s,
        u"NUMCTAPAG"_s,
        u"ALMACEN"_s,
        u"COMPLEMENTO"_s,
        u"FORMAPAGO"_s,
        u"TIPODECOMPROBANTE"_s,
        u"CONFIRMACION"_s,
        u"COMP_RELACIONADOS"_s,
        u"RESIDENCIAFISCAL"_s,
        u"NUMREGIDTRIB"_s,
        u"USOCFDI"_s,
        u"TOTALIMPUESTOSTRASLADADOS"_s,
        u"TOTALIMPUESTOSRETENIDOS"_s,
    };
    return columnas;
}

// Pairs by position with each row that Lineas builds.
const QStringList &ColumnasLinea()
{
    static const QStringList columnas = {
        u"FOLIO"_s,    u"SERIE"_s,   u"PARTIDA"_s,       u"ARTICULO"_s,    u"DESCRIPCION"_s,
        u"CANTIDAD"_s, u"UNIDAD"_s,  u"PRECIO"_s,        u"IMPUESTO"_s,    u"DESCUENTOART"_s,
        u"IMPORTE"_s,  u"QUE"_s,     u"QUIEN"_s,         u"CUANDO"_s,      u"DONDE"_s,
        u"COSTO"_s,    u"CONTROL"_s, u"CLAVEPRODSERV"_s, u"CLAVEUNIDAD"_s, u"CLAVEPREDIAL"_s};
    return columnas;
}

// The fixed values are CANCELADA 0, VENDEDOR 1, GENFACTURA "S", QUE "A", COMPLEMENTO "" and
// COMP_RELACIONADOS 0. RETIVA is the sum of the two retentions: with an IVA retention of 16.00 and
// other retentions of 4.00, RETIVA is 20.00, RETENCION1 16.00 and RETENCION2 4.00. The tax totals
// use the rate's scale.
QVariantList Encabezado(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                        const QDateTime &fecha, const QDateTime &cuando)
{
    return {0, Texto(doc.cmbSucursal), folio, Texto(serie), Texto(doc.txtMoneda),
            Numero(doc.tdbTipoCambio, EscalaTasa), fecha, Numero(doc.tdbSubtotal, EscalaDinero),
            Numero(doc.tdbImpuesto, EscalaDinero), Numero(doc.tdbIeps, EscalaDinero),
            Numero(doc.tdbPorcentajeIeps, EscalaDinero), Texto(doc.txtDescuento),
            Numero(doc.tdbDescuento, EscalaDinero), Numero(doc.tdbTotal, EscalaDinero),
            // The customer's key as text, "0" for none.
            Texto(QString::number(doc.IdClienteSeleccionado)), Texto(doc.txtNombreCliente),
            Texto(CONVERTIRMAY(doc.txtDireccion)), Texto(CONVERTIRMAY(doc.txtColonia)),
            Texto(CONVERTIRMAY(doc.txtCiudad)), Texto(CONVERTIRMAY(doc.txtEstado)),
            Texto(CONVERTIRMAY(doc.txtDelegacion)), Texto(doc.txtCodigoPostal), Texto(doc.txtRFC),
            Texto(CONVERTIRMAY(doc.txtPais)), Entero(doc.tdbPlazo), 1, Texto(ModEstandar::UsuarioSesion),
            // No previous document: the column holds a number, so "none" is NULL.
            QVariant(QMetaType(QMetaType::Int)), u""_s, Texto(doc.txtCorreoElectronico),
            Texto(CONVERTIRMAY(doc.txtObservaciones)), u"S"_s, Texto(doc.txtIngresoPor),
            Entero(doc.tdbPorcentajeIva), doc.chkImpuestoPartida ? 1 : 0, Texto(doc.TextoPagare),
            Texto(doc.TextoGarantia), Texto(doc.TextoServicio), Texto(doc.TextoPromociones),
            Texto(doc.TextoCupones), doc.chkDesgloceIva ? 1 : 0,
            Numero(doc.tdbRetencionIVA + doc.tdbOtrasRetenciones, EscalaDinero),
            Numero(doc.tdbRetencionISR, EscalaDinero), Numero(doc.tdbRetencionIVA, EscalaDinero),
            Numero(doc.tdbOtrasRetenciones, EscalaDinero), Texto(doc.txtDescripRet1),
            Texto(doc.txtDescripRet2), Texto(doc.txtImporteLetra), u"A"_s, Texto(ModEstandar::UsuarioSesion),
            cuando, Texto(ModEstandar::NombreEquipo), Texto(doc.txtMetodoPago), Texto(doc.txtLugarExpedicion),
            Texto(doc.txtRegimen), Texto(doc.txtNumCtaPag),
            // The number the warehouse's text starts with.
            qint32(Decimal::Leer(doc.CmbAlmacen.trimmed()).Entero().value_or(0)), u""_s,
            Texto(doc.txtFormaPago), Texto(doc.txtTipoDeComprobante), Texto(doc.txtConfirmacion), 0,
            Texto(doc.txtResidenciaFiscal), Texto(doc.txtNumIdentificadorReceptor), Texto(doc.txtUsoCFDI),
            Numero(doc.TDBTotalImpuestosTraslados, EscalaTasa),
            Numero(doc.TDBTotalImpuestosRetenidos, EscalaTasa)};
}

QList<QVariantList> Lineas(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                           const QDateTime &cuando)
{
    QList<QVariantList> filas;
    // The count the capture declares, bounded by the rows held. A declared 3 with 5 rows gives 3,
    // and a negative count gives none.
    const qsizetype renglones = qMin(qsizetype(qMax(doc.PartidasFactura, 0)), doc.lineas.size());
    const auto numero = [](const Decimal &valor) { return QVariant::fromValue(valor); };
    for (qsizetype r = 0; r < renglones; ++r) {
        const QStringList &l = doc.lineas.at(r);
        const ModMSFlexGrid::LineaGuardada linea = LineaDeCeldas(l, TablaDetalle);
        filas.append({folio,
                      Texto(serie),
                      qint32(r + 1),
                      Texto(l.value(ColLinea::Articulo)),
                      Texto(CONVERTIRMAY(l.value(ColLinea::Descripcion))),
                      numero(linea.cantidad),
                      Texto(l.value(ColLinea::Unidad).trimmed()),
                      numero(linea.precio),
                      numero(CeldaEnColumna(l, ColLinea::Impuesto, TablaDetalle, u"IMPUESTO"_s)),
                      numero(linea.descuento),
                      numero(linea.importe),
                      u"A"_s,
                      Texto(ModEstandar::UsuarioSesion),
                      cuando,
                      Texto(ModEstandar::NombreEquipo),
                      numero(CeldaEnColumna(l, ColLinea::CostoP, TablaDetalle, u"COSTO"_s)),
                      Entero(Celda(l, ColLinea::Partida)),
                      Texto(CONVERTIRMAY(l.value(ColLinea::ClaveProdServ))),
                      Texto(CONVERTIRMAY(l.value(ColLinea::ClaveUnidad))),
                      u""_s});
    }
    return filas;
}

ResultadoCotizacion GuardarCotizacion(const DocumentoCapturado &capturado, const QString &serie, Modo modo)
{
    ResultadoCotizacion r;
    r.serie = serie;
    r.documento = ComoSeGuarda(capturado);
    return modo == Modo::Generar ? Generar(r.documento, serie, r) : Previsualizar(r.documento, serie, r);
}

ResultadoCotizacion GenerarDocumento(const DocumentoCapturado &doc)
{
    return Ejecutar(doc, Modo::Generar);
}

ResultadoCotizacion VistaPreviaDocumento(const DocumentoCapturado &doc)
{
    return Ejecutar(doc, Modo::VistaPrevia);
}

} // namespace ModCotizaciones
