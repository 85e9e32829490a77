/*
 * Checks a captured sales document before preview or generation and answers with a Rechazo: a stop
 * flag, a box to focus or paint, a message with title and icon, a grid row, and the boxes that
 * passed and may turn white. Validar runs the steps in a fixed order and returns at the first
 * stop. Its seguir lambda carries the white boxes of every earlier step into what it returns.
 * Preview and generation share that path; the preview skips the period, credit, emission,
 * certificate-owner and stock steps. Database failures return as a stopping Rechazo carrying the
 * ErrorBD.
 */
#include "ValidacionFactura.h"

#include "ModFacturacion.h"
#include "ValoresGuardado.h"

#include "cfdi/cfdi40/ArbolCfdi.h"
#include "core/base/Formato.h"
#include "core/base/IniciaProyecto.h"
#include "core/base/ModEstandarTexto.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"
#include "pki/ModEstandarCertificado.h"
#include "sales/receipts/DocumentosPago.h"
#include "sales/receipts/TotalesPagos.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

namespace {

// LIMITEDECREDITO and FACTURAS.SALDO are money columns.
constexpr int EscalaMoney = 4;

// These texts are compared exactly with cmbDocumento in SeriesDeTipos, so any difference in
// accents or spacing leaves that kind without a series column.
const QString Factura = u"Factura"_s;
const QString FacturaGlobal = u"Factura Global"_s;
const QString ReciboPago = u"Recibo de Pago"_s;

// The message boxes of the payment complement carry neither icon nor title.
Rechazo Simple(const QString &caja, const QString &texto, bool enfocar)
{
    // Stops without painting the box; only the enfocar flag decides whether the box takes the
    // focus.
    return Detener(caja, texto, Mensajes::TituloAplicacion, false, enfocar, Mensajes::Icono::Ninguno);
}

// A stop with no box and no message; the caller shows the ErrorBD it carries instead.
Rechazo Fallo(const ErrorBD &error)
{
    Rechazo r;
    r.detener = true;
    r.error = error;
    return r;
}

// Not a stop: the box is only listed as passed, so the window may paint it white.
Rechazo Blanca(const QString &caja)
{
    Rechazo r;
    r.blancas << caja;
    return r;
}

// The key at the front of a combo text, split at "-", as RecalcularTotal compares "MXN", "USD" and
// "EUR".
QString Clave(const QString &texto)
{
    return Mod_Helper_Pagos20::ObtenerClaveTexto(texto, u"-"_s);
}

// The series column and its message's label of each document kind.
struct SerieDeTipo {
    QString documento;
    const char *columna;
    QString etiqueta;
};

// Both invoice kinds read SERIEFACTURA. The columna text is pasted into SQL by
// ValidaCampoDocumento, so it only ever comes from this fixed list.
const QList<SerieDeTipo> &SeriesDeTipos()
{
    static const QList<SerieDeTipo> series = {
        {Factura, "SERIEFACTURA", u"FACTURAS"_s},
        {FacturaGlobal, "SERIEFACTURA", u"FACTURAS"_s},
        {u"Nota de Crédito"_s, "SERIENOTACREDITO", u"NOTAS DE CREDITO"_s},
        {u"Cotizaciones"_s, "SERIECOTIZACIONES", u"Cotizaciones"_s},
        {u"Nota de Cargo"_s, "SERIENOTACARGO", u"NOTAS DE CARGO"_s},
        {u"Nota de Descuento"_s, "SERIENOTADESCUENTO", u"NOTAS DE DESCUENTO"_s},
        {ReciboPago, "SERIEPAGO", u"RECEPCION DE PAGO"_s},
    };
    return series;
}

// sinSerie opens the message and etiqueta closes it, so a credit note with no series ends
// "...NOTAS DE CREDITO en los Datos de Sucursales."
QString MensajeSinSerie(const QString &sinSerie, const QString &etiqueta)
{
    return sinSerie + etiqueta + u" en los Datos de Sucursales."_s;
}

// Steps 2.2 to 2.5: the global invoice's form of payment, periodicity,
// months and year.
Rechazo RevisarGlobal(const DocumentoCapturado &doc)
{
    // Compared with the whole combo text, and checked before the catalog steps below.
    if (doc.txtFormaPago == u"99 - Por definir"_s)
        return Simple(u"txtFormaPago"_s,
                      u"La forma de Pago '99 - Por definir' no es válida para una factura Global."_s, true);
    // texto refers into doc, so the array lives only as long as this call and the document it
    // reads.
    struct Paso {
        const char *caja;
        const QString &texto;
        int catalogo;
        QString vacio;
        QString invalido;
    };
    const Paso pasos[] = {
        {"txtPeriodicidad", doc.txtPeriodicidad, 12, u"Debe seleccionar un Tipo de Periodicidad."_s,
         u"La Periodicidad no es Válido."_s},
        {"txtMeses", doc.txtMeses, 13, u"Debe seleccionar un Mes."_s, u"El Mes no es Válido."_s},
    };
    for (const Paso &paso : pasos) {
        const QString caja = QString::fromLatin1(paso.caja);
        // The blank check comes first, then the catalog: a blank combo gets the "select" message,
        // and an unknown key gets the "not valid" one. Both paint and focus the box.
        if (EnBlanco(paso.texto))
            return Detener(caja, paso.vacio, Mensajes::TituloAplicacion, true, true);
        ErrorBD error;
        const bool existe = Mod_Helper_Pagos20::ExisteEnCatalogo(Clave(paso.texto), paso.catalogo, &error);
        if (error.hay())
            return Fallo(error);
        if (!existe)
            return Detener(caja, paso.invalido, Mensajes::TituloAplicacion, true, true);
    }
    // An invalid or non-positive year stops without a box to focus.
    if (!doc.dtpAño.isValid() || doc.dtpAño.year() <= 0)
        return Detener({}, u"Debe Ingrear un año."_s, Mensajes::TituloAplicacion, false, false);
    return {};
}

} // namespace

// Step 9: every box that holds a text must be in its catalog. The preview
// paints white only the export key and the receptor's regime, and explains
// a place of issue the catalog lacks.
Rechazo RevisarCatalogos(const DocumentoCapturado &doc, bool soloReceptor, bool lugarExplicado)
{
    struct Revision {
        const char *caja;
        const QString &texto;
        int catalogo; // -1: the postal codes' table
        QString mensaje;
        bool blanca;
    };
    const QList<Revision> revisiones = {
        {"txtFormaPago", doc.txtFormaPago, 0, u"La Forma de Pago no es Válido."_s, true},
        {"txtTipoDeComprobante", doc.txtTipoDeComprobante, 5, u"El Tipo de Comprobante no es Válido."_s, true},
        {"txtMetodoPago", doc.txtMetodoPago, 1, u"El Metodo de Pago no es Válido."_s, true},
        {"txtLugarExpedicion", doc.txtLugarExpedicion, -1, u"El Lugar de Expedición no es Válido."_s, false},
        {"txtResidenciaFiscal", doc.txtResidenciaFiscal, 8, u"La Residencia Fiscal no es Válido."_s, true},
        {"txtUsoCFDI", doc.txtUsoCFDI, 6, u"El Uso CFDI no es Válido."_s, true},
        {"txtMoneda", doc.txtMoneda, 2, u"La Moneda no es Válido."_s, true},
        {"txtTipoRelacion", doc.txtTipoRelacion, 7, u"El Tipo Relacion no es Válido."_s, true},
        {"txtExportacion", doc.txtExportacion, 14, u"El campo Exportación no es Válido."_s, true},
        {"txtRegimenFiscalReceptor", doc.txtRegimenFiscalReceptor, 10,
         u"El Régimen Fiscal Receptor no es Válido."_s, false},
    };
    Rechazo r;
    for (const Revision &revision : revisiones) {
        const QString caja = QString::fromLatin1(revision.caja);
        // In preview (soloReceptor), only the export key and the receptor regime turn white,
        // whatever each row's flag says. Otherwise the row's own flag decides, so the place of
        // issue and the receptor regime are never whitened here.
        const bool blanca = soloReceptor ? caja == u"txtExportacion"_s || caja == u"txtRegimenFiscalReceptor"_s
                                         : revision.blanca;
        // Blank boxes are left to the required checks, and the relation type is checked only while
        // chkTipoRelacion is on.
        if (EnBlanco(revision.texto) || (revision.catalogo == 7 && !doc.chkTipoRelacion))
            continue;
        bool existe = false;
        ErrorBD error;
        if (revision.catalogo < 0) {
            // The place of issue is looked up whole in the postal-code table, not through Clave.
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
        if (!existe) {
            // With lugarExplicado, a postal code missing from the table gets
            // MensajeLugarVistaPrevia instead of the row's own text.
            const QString mensaje = lugarExplicado && revision.catalogo < 0 ? MensajeLugarVistaPrevia : revision.mensaje;
            Rechazo rechazo = Detener(caja, mensaje, TituloZorvat, true, true);
            // The refusal carries the boxes that passed before it, so the window can still paint
            // them.
            rechazo.blancas = r.blancas;
            return rechazo;
        }
        if (blanca)
            r.blancas << caja;
    }
    return r;
}

namespace {

// Step 14: the payment complement of a receipt.
Rechazo RevisarPago(DocumentoCapturado &doc, bool vistaPrevia)
{
    // On generation, a missing version is set to "1.0" in the document itself; the preview leaves
    // it empty.
    if (doc.txtVersion.isEmpty() && !vistaPrevia)
        doc.txtVersion = u"1.0"_s;
    if (doc.txtFormaDePagoP.isEmpty())
        return Simple(u"txtFormaDePagoP"_s,
                      u"Seleccione una Forma de Pago para el Complemento Recepcion de Pagos"_s, true);
    // The payment currency is the first required box. Its white mark stays in r, and detener puts
    // it ahead of the boxes of any later refusal.
    Rechazo r = ValidarComboRequerido(u"txtMonedaP"_s, doc.txtMonedaP);
    if (r)
        return r;
    const auto detener = [&r](Rechazo rechazo) {
        rechazo.blancas = r.blancas + rechazo.blancas;
        return rechazo;
    };
    // Any currency other than that exact peso text needs a non-zero rate.
    if (doc.txtMonedaP != u"MXN - Peso Mexicano"_s && doc.TDBTipoCambioP.EsCero())
        return detener(Simple(u"TDBTipoCambioP"_s, u"El Tipo de Cambio no puede ser Cero"_s, true));
    // An incomplete row leaves the amount at zero too: the row is named first.
    if (Rechazo documentos = RevisarDocumentosPago(doc))
        return detener(documentos);
    // The preview skips the check that the receipt lists any documents at all.
    if (!vistaPrevia) {
        if (Rechazo documentos = RevisarReciboConDocumentos(doc))
            return detener(documentos);
    }
    if (doc.TDBMontoP.EsCero())
        return detener(Simple(u"TDBMontoP"_s, u"El Monto del Pago es Requerido"_s, false));
    // Returns true only when a non-blank RFC fails its shape, and then leaves the refusal in r for
    // the caller to return. A blank RFC passes without being whitened.
    const auto rfc = [&](const QString &caja, const QString &texto) {
        if (EnBlanco(texto))
            return false;
        Rechazo revision = ConfiguraRFC(caja, texto);
        r.blancas += revision.blancas;
        if (revision)
            r = detener(revision);
        return bool(revision);
    };
    if (rfc(u"txtRFCEmisorCtaOrd"_s, doc.txtRFCEmisorCtaOrd))
        return r;
    // A foreign ordering RFC requires the name of the foreign bank.
    if (doc.txtRFCEmisorCtaOrd.trimmed() == ReglaRFC::RFCExtranjero && doc.txtNomBancoOrdExt.isEmpty())
        return detener(Simple(u"txtNomBancoOrdExt"_s, u"El campo Nombre del Banco Ordenante es requerido"_s, true));
    if (rfc(u"txtRFCEmisorCtaBen"_s, doc.txtRFCEmisorCtaBen))
        return r;
    // Choosing a payment-chain type makes the chain itself required.
    if (!doc.txtTipoCadPago.isEmpty() && doc.txtCadPago.isEmpty())
        return detener(Simple(u"txtCadPago"_s, u"El campo Cad Pago es requerido"_s, true));
    // The totals are compared last, once every box has passed.
    if (Rechazo totales = RevisarTotalesPago(doc))
        return detener(totales);
    return r;
}

// Step 17: what the stock switch leaves to do.
Rechazo RevisarExistencias(const DocumentoCapturado &doc, PasoExistencias *existencias)
{
    *existencias = PasoExistencias::Guardar;
    // Documents of tickets skip the stock question and are saved as they are.
    if (doc.DocumentoDeTickets)
        return {};
    // The system variable must be set. "SI" chooses Revisar; any other non-empty value chooses
    // CrearFaltantes.
    const QString usar = ModMSFlexGrid::UsarExistencias();
    if (usar.isEmpty())
        return Detener({},
                       u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s,
                       Mensajes::TituloAplicacion, false, false);
    *existencias = usar == u"SI"_s ? PasoExistencias::Revisar : PasoExistencias::CrearFaltantes;
    return {};
}

} // namespace

Rechazo RevisarTipoCambio(const QString &txtMoneda, const Decimal &tdbTipoCambio)
{
    // Passes when the currency has a fixed rate or the typed rate is above zero. A rate of 0 on a
    // currency without a fixed rate stops on tdbTipoCambio.
    if (TipoCambioFijo(Clave(txtMoneda)) || tdbTipoCambio > Decimal())
        return {};
    return Detener(u"tdbTipoCambio"_s, MensajeTipoCambio, Mensajes::TituloAplicacion, false, true,
                   Mensajes::Icono::Ninguno);
}

Rechazo RevisarDocumentosPago(const DocumentoCapturado &doc)
{
    const std::optional<Mod_Helper_Pagos20::DocumentoIncompleto> incompleto =
        Mod_Helper_Pagos20::PrimerDocumentoIncompleto(doc.documentosPago);
    if (!incompleto)
        return {};
    // The row the helper names goes into renglon, so the window can select that row in the grid.
    Rechazo r = Simple(u"MSFlexGridRecepcion"_s, incompleto->mensaje, true);
    r.renglon = incompleto->partida;
    return r;
}

Rechazo RevisarReciboConDocumentos(const DocumentoCapturado &doc)
{
    // Both the counter and the list must be non-empty. The focused box follows the search mode the
    // clerk used, by folio or by UUID.
    if (doc.PartidaRecepPagos > 0 && !doc.documentosPago.isEmpty())
        return {};
    return Simple(doc.busquedaDRPorFolio ? u"txtFolioDR"_s : u"txtUUIDPagoRel"_s, MensajeReciboSinDocumentos,
                  true);
}

Rechazo RevisarTotalesPago(const DocumentoCapturado &doc)
{
    // A currency with a rate of its own overrides the typed rate.
    const Decimal tipoCambio = TipoCambioPago(Clave(doc.txtMonedaP)).value_or(doc.TDBTipoCambioP);
    ErrorBD error;
    const Mod_Helper_Pagos20::TotalesPagos debidos = Mod_Helper_Pagos20::CalcularTotalesPagos(
        doc.FolioTempImpPagos, doc.documentosPago, tipoCambio, doc.TDBMontoP, &error);
    if (error.hay())
        return Fallo(error);
    // In the column order of TotalesPagos::EnOrden.
    const std::array<Decimal, 11> mostrados = {
        doc.TDBNTotalRetencionesIVA, doc.TDBNTotalRetencionesISR,    doc.TDBNTotalRetencionesIEPS,
        doc.TDBNTotalTrasBaseIVA16,  doc.TDBNTotalTrasladosImpIVA16, doc.TDBNTotalTrasBaseIVA8,
        doc.TDBNTotalTrasImpIVA8,    doc.TDBNTotalTrasBaseIVA0,      doc.TDBNTotalTrasImpIVA0,
        doc.TDBNTotalTrasBaseIVAEx,  doc.TDBNMontoTotalPagos};
    // All eleven shown totals must equal the computed ones exactly. A single differing value
    // refuses on the exchange-rate box.
    if (mostrados == debidos.EnOrden())
        return {};
    return Simple(u"TDBTipoCambioP"_s, MensajeTotalesPago, true);
}

// The only builder that sets every field: pintar asks the window to paint the box, and enfocar
// asks it to focus the box.
Rechazo Detener(const QString &caja, const QString &texto, const QString &titulo, bool pintar, bool enfocar,
                Mensajes::Icono icono)
{
    Rechazo r;
    r.detener = true;
    r.caja = caja;
    r.texto = texto;
    r.titulo = titulo;
    r.icono = icono;
    r.pintar = pintar;
    r.enfocar = enfocar;
    return r;
}

bool EnBlanco(const QString &texto)
{
    // A text of spaces only counts as blank.
    return texto.trimmed().isEmpty();
}


Rechazo CampoRequerido(const QString &caja, const QString &prefijoTitulo)
{
    // mid(3) drops the three-letter prefix: "cmbSucursal" gives the message "El campo Sucursal es
    // requerido" and the title prefix + "Sucursal)".
    const QString campo = caja.mid(3);
    return Detener(caja, u"El campo "_s + campo + u" es requerido"_s, prefijoTitulo + campo + u')', true, true);
}

Rechazo ValidarComboRequerido(const QString &caja, const QString &texto)
{
    // A filled combo comes back marked as passed, not as a stop.
    return EnBlanco(texto) ? CampoRequerido(caja, RequeridoZorvat) : Blanca(caja);
}

Rechazo ValidaCampoDocumento(const DocumentoCapturado &doc, QString *serie, const QString &sinSerie)
{
    // Cleared first, so a refusal never leaves an earlier series behind.
    serie->clear();
    if (doc.cmbDocumento.isEmpty())
        return CampoRequerido(u"cmbDocumento"_s, RequeridoKantelo);
    const SerieDeTipo *tipo = nullptr;
    // The loop has no break, so the last match would win; the listed kinds are all distinct.
    for (const SerieDeTipo &candidato : SeriesDeTipos())
        if (candidato.documento == doc.cmbDocumento)
            tipo = &candidato;
    // A kind without a series column has no series to issue with.
    if (!tipo)
        return Detener({}, MensajeSinSerie(sinSerie, doc.cmbDocumento), u"Kantelo (validando folios)"_s, false, false);
    Consulta q(u"SELECT "_s + QString::fromLatin1(tipo->columna) +
               u" AS SerieDocumento FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    q << doc.cmbSucursal;
    if (!q.Ejecutar())
        return Fallo(q.Error());
    // A branch with no row reads as NULL and gets the missing-series message with the kind's
    // label.
    const QVariant valor = q.Siguiente() ? q.Valor(0) : QVariant();
    if (valor.isNull() || EnBlanco(valor.toString()))
        return Detener({}, MensajeSinSerie(sinSerie, tipo->etiqueta), u"Kantelo (validando folios)"_s, false, false);
    *serie = valor.toString();
    return {};
}

Rechazo ExcedeLimiteCredito(qint32 idCliente, const Decimal &total)
{
    Consulta limite(u"SELECT LIMITEDECREDITO FROM CLIENTES WHERE ID = ?"_s);
    limite << idCliente;
    if (!limite.NumerosExactos().Ejecutar())
        return Fallo(limite.Error());
    // A customer without a row has a limit of zero, so any positive debt stops.
    const Decimal tope = limite.Siguiente() ? ModEstandar::LeerImporte(limite.Valor(0), EscalaMoney) : Decimal();
    // The balances are added here, exactly; the customer column is text.
    Consulta saldos(u"SELECT SALDO FROM FACTURAS WHERE PLAZO > 0 AND CLIENTE = ? AND CANCELADA = 0 AND SALDO > 0 "
                    u"ORDER BY SERIE, FOLIO"_s);
    saldos << QString::number(idCliente);
    if (!saldos.NumerosExactos().Ejecutar())
        return Fallo(saldos.Error());
    Decimal saldo;
    while (saldos.Siguiente())
        saldo += ModEstandar::LeerImporte(saldos.Valor(0), EscalaMoney);
    // The debt adds this document's total to the open balances. A limit of 10000 with balances of
    // 7000 and a total of 4000 gives 11000, which stops; a debt equal to the limit passes. The
    // message shows the limit and that sum.
    const Decimal adeudo = total + saldo;
    if (tope >= adeudo)
        return {};
    return Simple({},
                  u"El Limite de Credito del Clientes es $"_s + tope.Normalizado().Texto() +
                      u" y cuenta con un saldo de $"_s + adeudo.Normalizado().Texto(),
                  false);
}

Rechazo ConfiguraRFC(const QString &caja, const QString &cadena)
{
    // One character at a time: a whole-text upper case turns ß into SS and
    // would change the length the shape depends on.
    QString mayusculas;
    mayusculas.reserve(cadena.size());
    for (QChar c : cadena)
        mayusculas.append(c.toUpper());
    // The shape is checked on the uppercased copy; the document keeps its text as typed.
    if (ReglaRFC::ConForma(mayusculas))
        return Blanca(caja);
    return Detener(caja, MensajeRFC, TituloRFC, true, true);
}

QString CONVERTIRMAY(const QString &cadena)
{
    QString texto = cadena;
    const QString agudas = u"áéíóú"_s;
    const QString capitales = u"ÁÉÍÓÚ"_s;
    // Lowercase accented vowels become capitals first, so none of them stays lowercase below.
    for (qsizetype i = 0; i < agudas.size(); ++i)
        texto.replace(agudas.at(i), capitales.at(i), Qt::CaseSensitive);
    // Each pass halves runs of spaces: a run of 32 falls to 16, 8, 4, 2 and 1 over five passes,
    // while longer runs keep more than one space.
    for (int vuelta = 0; vuelta < 5; ++vuelta)
        texto.replace(u"  "_s, u" "_s);
    // Plain letters, Ñ and & stay as typed, compared as a case-blind search
    // compares them: by their case folding.
    const auto queda = [](QChar c) {
        const char16_t f = c.toCaseFolded().unicode();
        return (f >= u'a' && f <= u'z') || f == u'ñ' || f == u'&';
    };
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : std::as_const(texto))
        resultado.append(queda(c) ? c : c.toUpper());
    return resultado;
}

Rechazo CarpetaDocumentos(const QString &sucursal, const QString &serie)
{
    Consulta q(u"SELECT SERIEFACTURA, SERIENOTACREDITO, SERIEPAGO, RUTAFACT, RUTANCR, RUTAPAG FROM SUCURSALES "
               u"WHERE SUCURSAL = ?"_s);
    q << sucursal.trimmed();
    if (!q.Ejecutar())
        return Fallo(q.Error());
    // One refusal serves the missing branch, the empty folder and the absent folder.
    const Rechazo sinCarpeta = Detener({}, MensajeCarpeta, Mensajes::TituloAplicacion, false, false);
    if (!q.Siguiente())
        return sinCarpeta;
    QString carpeta;
    // Only the invoice and payment series pick a folder. When a series matches both, the payment
    // route wins because it is read last. Any other series leaves the folder empty and stops.
    if (serie == q.Valor(0).toString())
        carpeta = q.Valor(3).toString();
    if (serie == q.Valor(2).toString())
        carpeta = q.Valor(5).toString();
    // QDir("") is the working folder, which always exists.
    if (carpeta.isEmpty() || !QDir(carpeta).exists())
        return sinCarpeta;
    return {};
}

const QList<CampoTexto> &CamposModificables()
{
    // Each box name is paired with the DocumentoCapturado member it stands for.
    static const QList<CampoTexto> campos = {
        {"txtIngresoPor", &DocumentoCapturado::txtIngresoPor},
        {"txtTipoDeComprobante", &DocumentoCapturado::txtTipoDeComprobante},
        {"txtNombreCliente", &DocumentoCapturado::txtNombreCliente},
        {"txtMetodoPago", &DocumentoCapturado::txtMetodoPago},
        {"txtUsoCFDI", &DocumentoCapturado::txtUsoCFDI},
        {"txtRFC", &DocumentoCapturado::txtRFC},
        {"txtLugarExpedicion", &DocumentoCapturado::txtLugarExpedicion},
        {"txtRegimen", &DocumentoCapturado::txtRegimen},
        {"txtNumCtaPag", &DocumentoCapturado::txtNumCtaPag},
        {"txtDireccion", &DocumentoCapturado::txtDireccion},
        {"txtColonia", &DocumentoCapturado::txtColonia},
        {"txtCiudad", &DocumentoCapturado::txtCiudad},
        {"txtEstado", &DocumentoCapturado::txtEstado},
        {"txtCodigoPostal", &DocumentoCapturado::txtCodigoPostal},
        {"txtPais", &DocumentoCapturado::txtPais},
        {"txtVersion", &DocumentoCapturado::txtVersion},
    };
    return campos;
}

void FijarValoresGlobales(DocumentoCapturado &doc)
{
    // Overwritten before the global checks, so the later steps always see these values, whatever
    // was typed.
    doc.txtIngresoPor = u"VENTA GLOBAL"_s;
    doc.txtTipoDeComprobante = u"I - Ingreso"_s;
    doc.txtNombreCliente = u"PUBLICO EN GENERAL"_s;
    doc.txtMetodoPago = u"PUE - Pago en una sola exhibición"_s;
    doc.txtUsoCFDI = u"S01 - Sin efectos fiscales"_s;
    doc.txtRFC = ReglaRFC::RFCNacional;
}

Rechazo ValidarSucursalYEmisor(const DocumentoCapturado &doc, QString *serie, bool soloVacia,
                               const QString &sinSerie)
{
    serie->clear();
    // In preview (soloVacia), a branch of spaces passes; generation treats it as blank. Branch and
    // warehouse refusals do not move the focus.
    if (soloVacia ? doc.cmbSucursal.isEmpty() : EnBlanco(doc.cmbSucursal)) {
        Rechazo r = CampoRequerido(u"cmbSucursal"_s, RequeridoKantelo);
        r.enfocar = false;
        return r;
    }
    if (EnBlanco(doc.CmbAlmacen)) {
        Rechazo r = CampoRequerido(u"CmbAlmacen"_s, RequeridoKantelo);
        r.enfocar = false;
        return r;
    }
    if (Rechazo r = ValidaCampoDocumento(doc, serie, sinSerie))
        return r;
    const std::pair<const char *, const QString &> requeridas[] = {
        {"txtLugarExpedicion", doc.txtLugarExpedicion},
        {"txtRegimen", doc.txtRegimen},
        {"txtDireccion", doc.txtDireccion},
        {"txtCodigoPostal", doc.txtCodigoPostal},
    };
    QStringList blancas;
    // Checked in this order: each box that passes joins blancas, and the first blank one stops,
    // carrying the boxes before it.
    for (const auto &[caja, texto] : requeridas) {
        const QString nombre = QString::fromLatin1(caja);
        if (EnBlanco(texto)) {
            Rechazo r = CampoRequerido(nombre, RequeridoZorvat);
            r.blancas = blancas;
            return r;
        }
        blancas << nombre;
    }
    Rechazo r;
    r.blancas = blancas;
    return r;
}

namespace {

// The date the save gives the document: the server's time less four minutes.
QDate FechaDeEmision()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The date is taken after the subtraction, so a server time of 00:02 gives the previous day.
    return Dialecto::De(db).HoraServidorMenosCuatroMinutos(db).date();
}

Rechazo Validar(DocumentoCapturado &doc, QString *serie, PasoExistencias *existencias, bool vistaPrevia)
{
    serie->clear();
    *existencias = PasoExistencias::Guardar;
    const bool recibo = doc.EsRecibo();
    if (doc.EsGlobal()) {
        FijarValoresGlobales(doc);
        if (Rechazo r = RevisarGlobal(doc))
            return r;
        if (!vistaPrevia) {
            // On generation only, the global period is checked against the date the save would
            // give.
            if (Rechazo r = RevisarPeriodoGlobal(doc, FechaDeEmision()))
                return r;
        }
    }
    // From here on the boxes that pass are painted white as they go.
    QStringList blancas;
    // Appends each step's white boxes to the running list and returns that step's result with the
    // full list, stop or not.
    const auto seguir = [&blancas](Rechazo r) {
        blancas += r.blancas;
        r.blancas = blancas;
        return r;
    };
    if (Rechazo r = seguir(ValidarSucursalYEmisor(doc, serie, vistaPrevia)))
        return r;
    // Payment form and method are not required on a receipt; the relation type is required only
    // with chkTipoRelacion.
    const struct {
        const char *caja;
        const QString &texto;
        bool revisar;
    } combos[] = {
        {"txtFormaPago", doc.txtFormaPago, !recibo},
        {"txtTipoDeComprobante", doc.txtTipoDeComprobante, true},
        {"txtMetodoPago", doc.txtMetodoPago, !recibo},
        {"txtUsoCFDI", doc.txtUsoCFDI, true},
        {"txtMoneda", doc.txtMoneda, true},
        {"txtTipoRelacion", doc.txtTipoRelacion, doc.chkTipoRelacion},
    };
    for (const auto &combo : combos) {
        if (!combo.revisar)
            continue;
        if (Rechazo r = seguir(ValidarComboRequerido(QString::fromLatin1(combo.caja), combo.texto)))
            return r;
    }
    // Only the preview requires the customer name at this point.
    if (vistaPrevia && EnBlanco(doc.txtNombreCliente))
        return seguir(Detener(u"txtNombreCliente"_s, u"El Nombre/Razón Social es requerido,"_s,
                              Mensajes::TituloAplicacion, true, true));
    if (EnBlanco(doc.txtRFC))
        return seguir(Detener(u"txtRFC"_s, u"El RFC es requerido,"_s, Mensajes::TituloAplicacion, true, true));
    if (Rechazo r = seguir(ConfiguraRFC(u"txtRFC"_s, doc.txtRFC)))
        return r;
    if (EnBlanco(doc.txtExportacion))
        return seguir(Detener(u"txtExportacion"_s, u"El campo Exportación es requerido,"_s,
                              Mensajes::TituloAplicacion, true, true));
    // Added by hand once the blank check passes, since no helper whitened this box.
    blancas << u"txtExportacion"_s;
    if (EnBlanco(doc.txtRegimenFiscalReceptor))
        return seguir(Detener(u"txtRegimenFiscalReceptor"_s, u"El Régimen Fiscal del Receptor es requerido,"_s,
                              Mensajes::TituloAplicacion, true, true));
    blancas << u"txtRegimenFiscalReceptor"_s;
    // In preview, both flags are on: only the receptor's boxes are whitened, and a missing place
    // of issue gets the explained message.
    if (Rechazo r = seguir(RevisarCatalogos(doc, vistaPrevia, vistaPrevia)))
        return r;
    if (Rechazo r = seguir(RevisarTipoCambio(doc.txtMoneda, doc.tdbTipoCambio)))
        return r;

    // Normalized only after every catalog check, so the lookups saw the texts as typed.
    for (QString *texto : {&doc.txtLugarExpedicion, &doc.txtRegimen, &doc.txtNombreCliente, &doc.txtDireccion,
                           &doc.txtColonia, &doc.txtCiudad, &doc.txtEstado, &doc.txtCodigoPostal, &doc.txtPais})
        *texto = ModEstandar::NormalizarTexto(*texto);
    if (!EnBlanco(doc.txtNumCtaPag))
        doc.txtNumCtaPag = ModEstandar::NormalizarTexto(doc.txtNumCtaPag);

    if (!recibo) {
        if (doc.PartidasFactura < 1)
            return seguir(Detener({}, u"Debe insertar partidas en la factura"_s, TituloPartidas, false, false));
        // With no tax rows, the clerk is asked. Any answer but Yes stops with an empty text, since
        // the question was already shown.
        if (doc.RenglonesImpuestosFactura < 1 &&
            Mensajes::Mostrar(u"No se han agregado impuestos a la Factura, ¿Desea continuar?"_s,
                              Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo,
                              TituloPartidas) != Mensajes::Respuesta::Si)
            return seguir(Detener({}, {}, TituloPartidas, false, false));
    }
    // Credit is checked only for a term above zero, and not in preview.
    if (!vistaPrevia && doc.tdbPlazo > Decimal()) {
        if (Rechazo r = seguir(ExcedeLimiteCredito(doc.IdClienteSeleccionado, doc.tdbTotal)))
            return r;
    }
    if (doc.chkTipoRelacion && doc.PartidaRelacionados < 1)
        return seguir(
            Detener({}, u"Debe insertar comprobantes relacionados en la factura"_s, TituloPartidas, false, false));
    if (recibo) {
        if (Rechazo r = seguir(RevisarPago(doc, vistaPrevia)))
            return r;
    }
    if (!vistaPrevia) {
        if (Rechazo r = seguir(RevisarEmisionAceptada(doc)))
            return r;
    }
    // A true return from the certificate check stops with no text of its own here.
    if (ModEstandar::ValidarVigenciaCertificado())
        return seguir(Detener({}, {}, Mensajes::TituloAplicacion, false, false));
    // A preview seals nothing; a document sealed with another taxpayer's
    // certificate would spend its folio on a refusal from the provider.
    if (!vistaPrevia && ModEstandar::ValidarRFCCertificado())
        return seguir(Detener({}, {}, Mensajes::TituloAplicacion, false, false));
    if (Rechazo r = seguir(CarpetaDocumentos(doc.cmbSucursal, *serie)))
        return r;
    // The preview returns before the stock step, so existencias stays Guardar.
    if (vistaPrevia)
        return seguir({});
    return seguir(RevisarExistencias(doc, existencias));
}

} // namespace

Rechazo ValidarGeneracion(DocumentoCapturado &doc, QString *serie, PasoExistencias *existencias)
{
    return Validar(doc, serie, existencias, false);
}

Rechazo ValidarVistaPrevia(DocumentoCapturado &doc, QString *serie)
{
    PasoExistencias existencias = PasoExistencias::Guardar;
    // The preview's stock step is never used; this local only receives Guardar.
    return Validar(doc, serie, &existencias, true);
}

Rechazo RevisarPeriodoGlobal(const DocumentoCapturado &doc, const QDate &fecha)
{
    // Periodicity key "05" and month keys 13 to 18 must come together. A "05" period with month
    // "01" stops with MensajeMesesBimestrales; month 13 with any other period stops with
    // MensajeMesesNoBimestrales.
    const bool bimestral = Clave(doc.txtPeriodicidad) == u"05"_s;
    const int meses = Clave(doc.txtMeses).toInt();
    const bool bimestre = meses >= 13 && meses <= 18;
    if (bimestral != bimestre)
        return Detener(u"txtMeses"_s, bimestral ? MensajeMesesBimestrales : MensajeMesesNoBimestrales,
                       Mensajes::TituloAplicacion, true, true);
    const int año = fecha.year();
    // For a document dated in year Y, the years Y and Y-1 pass, and any other year stops on
    // dtpAño.
    if (doc.dtpAño.year() != año && doc.dtpAño.year() != año - 1)
        return Detener(u"dtpAño"_s, MensajeAñoGlobal(año), Mensajes::TituloAplicacion, true, true);
    return {};
}

QString MensajeAñoGlobal(int año)
{
    return u"El campo Año debe ser el de la fecha de la factura ("_s + QString::number(año) +
           u") o el anterior ("_s + QString::number(año - 1) + u")."_s;
}

Rechazo RevisarPublicoEnGeneral(const DocumentoCapturado &doc, const QString &mensaje)
{
    // Only a non-global document whose trimmed RFC, in any letter case, is the national generic
    // one goes on to the name check.
    if (doc.EsGlobal() || doc.txtRFC.trimmed().toUpper() != ReglaRFC::RFCNacional)
        return {};
    // The name as the receptor's Nombre carries it, whatever its letter case.
    const QString nombre =
        ArbolCfdi::NormalizarEspacios(ModEstandar::NormalizarTextoConEnie(doc.txtNombreCliente.toUpper()));
    if (nombre != u"PUBLICO EN GENERAL"_s)
        return {};
    return Detener(u"txtNombreCliente"_s, mensaje, Mensajes::TituloAplicacion, true, true);
}

Rechazo RevisarExportacion(const DocumentoCapturado &doc)
{
    // The keys whose document needs a complement the program does not write.
    const QString clave = Clave(doc.txtExportacion);
    // Only key "02" is refused; any other key, blank included, passes.
    if (clave != u"02"_s)
        return {};
    return Detener(u"txtExportacion"_s, MensajeExportacion(clave), Mensajes::TituloAplicacion, true, true);
}

QString MensajeExportacion(const QString &clave)
{
    return u"La Exportación "_s + clave +
           u" requiere el complemento de Comercio Exterior, que este programa no emite: elija otra clave de "
           u"Exportación."_s;
}

Rechazo RevisarBasesImpuestos(const DocumentoCapturado &doc, const QString &grid, const QString &titulo)
{
    Consulta q(u"SELECT CONTROL, ARTICULO, BASE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? "
               u"ORDER BY CONTROL, PARTIDA"_s);
    // Reads exact numbers, only for the current temporary folio and the session's user.
    q.NumerosExactos() << doc.FolioTempFactura << ModEstandar::UsuarioSesion;
    if (!q.Ejecutar())
        return Fallo(q.Error());
    // The first row of each control number whose base the CFDI writes as
    // nothing above zero (a NULL base it writes empty).
    struct SinBase {
        QString articulo, base;
    };
    QMap<qint64, SinBase> sinBase;
    std::optional<SinBase> suelta;
    while (q.Siguiente()) {
        const QVariant base = q.Valor(2);
        // A NULL or unreadable base counts as zero, and only bases above zero are skipped.
        const Decimal leido = base.isNull() ? Decimal() : ModEstandar::LeerImporte(base, 6);
        const Decimal valor = leido.Valido() ? leido : Decimal();
        if (valor > Decimal())
            continue;
        const SinBase fila{q.Valor(1).toString().trimmed(), Formato(valor, u"0.000000"_s)};
        // Rows without a control number feed suelta, and only the first is kept; otherwise the
        // first row of each control number is kept.
        if (q.Valor(0).isNull()) {
            if (!suelta)
                suelta = fila;
        } else if (!sinBase.contains(q.Valor(0).toLongLong())) {
            sinBase.insert(q.Valor(0).toLongLong(), fila);
        }
    }
    const auto rechazo = [&](const QString &articulo, const QString &base) {
        return Detener(grid, MensajeBaseCero(articulo, base), titulo, false, true);
    };
    // Lines are searched in grid order. With rows of control 3 (base 0) and 7 (base 5), and lines
    // whose Partida reads 7 and then 3, the second line refuses with renglon 2.
    for (qsizetype r = 0; r < doc.lineas.size(); ++r) {
        const QStringList &linea = doc.lineas.at(r);
        const std::optional<qint32> control = NumeroInicial(linea.value(ModMSFlexGrid::ColLinea::Partida));
        if (!control || !sinBase.contains(*control))
            continue;
        Rechazo rechazada =
            rechazo(linea.value(ModMSFlexGrid::ColLinea::Articulo).trimmed(), sinBase.value(*control).base);
        rechazada.renglon = int(r + 1);
        return rechazada;
    }
    // Rows of no line still reach the document's own taxes.
    if (!suelta && !sinBase.isEmpty())
        suelta = sinBase.cbegin().value();
    if (suelta) {
        Rechazo rechazada = rechazo(suelta->articulo, suelta->base);
        rechazada.caja.clear();
        rechazada.enfocar = false;
        return rechazada;
    }
    return {};
}

QString MensajeBaseCero(const QString &articulo, const QString &base)
{
    return u"La partida del artículo "_s + articulo + u" lleva un impuesto con Base "_s + base +
           u": el SAT no acepta impuestos cuya Base no sea mayor que cero. Corrija la cantidad, el precio "
           u"o el descuento de la partida, o quítela."_s;
}

Rechazo RevisarCodigoPostalReceptor(const DocumentoCapturado &doc)
{
    // Exactly five ASCII digits after trimming: " 01234 " passes, while "1234" and "0123A" stop.
    static const QRegularExpression cincoDigitos(u"^[0-9]{5}$"_s);
    const QString codigo = doc.txtCodigoPostal.trimmed();
    if (cincoDigitos.match(codigo).hasMatch())
        return {};
    return Detener(u"txtCodigoPostal"_s, MensajeCodigoPostalReceptor(codigo), Mensajes::TituloAplicacion,
                   true, true);
}

QString MensajeCodigoPostalReceptor(const QString &codigoPostal)
{
    return u"El Código Postal del receptor \""_s + codigoPostal +
           u"\" no es válido: el SAT sólo acepta un código postal de 5 dígitos."_s;
}

Rechazo RevisarEmisionAceptada(const DocumentoCapturado &doc, const VentanaEmision &ventana)
{
    // The checks run in this order: export key, postal code, generic public, and then the tax
    // bases for anything but a receipt.
    if (Rechazo r = RevisarExportacion(doc))
        return r;
    if (Rechazo r = RevisarCodigoPostalReceptor(doc))
        return r;
    if (Rechazo r = RevisarPublicoEnGeneral(doc, ventana.mensajePublico))
        return r;
    if (doc.EsRecibo())
        return {};
    return RevisarBasesImpuestos(doc, ventana.grid, ventana.titulo);
}

Totales RecalcularTotal(Totales totales, const std::function<QString(const QString &tipoMoneda)> &palabraMoneda)
{
    // A subtotal plus total above 9999999999999.99 marks the result excedido, zeroes the subtotal
    // and changes nothing else.
    if (totales.subtotal + totales.total > Decimal::Leer(u"9999999999999.99"_s)) {
        totales.excedido = true;
        totales.subtotal = Decimal();
        return totales;
    }
    if (totales.automaticos)
        totales.total = totales.subtotal - totales.descuento + totales.traslados - totales.retenidos;
    // Above 999,999,999.99 the words are cleared and not rewritten.
    if (totales.total > Decimal::Leer(u"999999999.99"_s)) {
        totales.importeLetra.clear();
        return totales;
    }
    const QString clave = Clave(totales.tipoMoneda);
    QString palabra;
    if (palabraMoneda) {
        palabra = palabraMoneda(totales.tipoMoneda);
        // A letter rule that returns an empty word leaves the previous words in place.
        if (palabra.isEmpty())
            return totales;
    } else if (clave == u"MXN"_s)
        palabra = u"PESOS"_s;
    else if (clave == u"USD"_s)
        palabra = u"DOLARES"_s;
    else if (clave == u"EUR"_s)
        palabra = u"EUROS"_s;
    else
        return totales;
    totales.importeLetra = IniciaProyecto::ConvertirImporteALetra(totales.total, palabra);
    return totales;
}

qint16 SoloLetras(qint16 codigo, const QString &metodoPago)
{
    // 13 and 8 always pass, whatever the text already holds.
    if (codigo == 13 || codigo == 8)
        return codigo;
    // Once the trimmed text reaches 99 characters, every other key returns 0.
    if (metodoPago.trimmed().size() >= 99)
        return 0;
    const QString permitidos = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-., "_s;
    // Only uppercase ASCII letters, digits, hyphen, dot, comma and space pass; a lowercase "a"
    // (97) returns 0.
    return codigo > 0 && codigo < 128 && permitidos.contains(QChar(codigo), Qt::CaseSensitive) ? codigo : 0;
}

Rechazo ValidarNumCtaPag(const QString &texto)
{
    const qsizetype largo = texto.trimmed().size();
    // One to three characters stop; an empty text or four and more pass as white.
    if (largo >= 1 && largo <= 3)
        return Detener(u"txtNumCtaPag"_s, u"En el NumDeCuenta La longitud minima para esta campo es de 4 digitos"_s,
                       TituloZorvat, true, true, Mensajes::Icono::Informacion);
    return Blanca(u"txtNumCtaPag"_s);
}

} // namespace ModFacturacion
