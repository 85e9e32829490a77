#include "ValidacionNotaCredito.h"

#include "ModNotasCredito.h"

#include "core/base/ModEstandarTexto.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"
#include "pki/ModEstandarCertificado.h"

#include <QDir>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace ModNotasCredito {

namespace {

using namespace ModFacturacion;
namespace ColLinea = ModMSFlexGrid::ColLinea;

// The payment data's message boxes carry neither icon nor title.
Rechazo Simple(const QString &caja, const QString &texto, bool enfocar)
{
    return Detener(caja, texto, Mensajes::TituloAplicacion, false, enfocar, Mensajes::Icono::Ninguno);
}

Rechazo Fallo(const ErrorBD &error)
{
    Rechazo r;
    r.detener = true;
    r.error = error;
    return r;
}

bool EsPUE(const DocumentoCapturado &doc)
{
    return Mod_Helper_Pagos20::ObtenerClaveTexto(doc.txtMetodoPago, u"-"_s) == u"PUE"_s;
}

// The boxes that pass on the way are gathered, so that a refusal carries
// them all for the window to paint white first.
class Lista {
public:
    Rechazo operator()(Rechazo r)
    {
        m_blancas += r.blancas;
        r.blancas = m_blancas;
        return r;
    }
    void Blanca(const QString &caja) { m_blancas << caja; }

private:
    QStringList m_blancas;
};

Rechazo Requerida(const QString &caja, const QString &texto)
{
    if (EnBlanco(texto))
        return CampoRequerido(caja, RequeridoZorvat);
    Rechazo r;
    r.blancas << caja;
    return r;
}

// Step 16: the payment data, asked of every method but "PUE".
Rechazo RevisarPago(const DocumentoCapturado &doc)
{
    Lista seguir;
    if (doc.txtFormaDePagoP.isEmpty())
        return Simple(u"txtFormaDePagoP"_s,
                      u"Seleccione una Forma de Pago para el Complemento Recepcion de Pagos"_s, true);
    if (Rechazo r = seguir(ValidarComboRequerido(u"txtMonedaP"_s, doc.txtMonedaP)))
        return r;
    if (doc.txtMonedaP != u"MXN - Peso Mexicano"_s && doc.TDBTipoCambioP.EsCero())
        return seguir(Simple(u"TDBTipoCambioP"_s, u"El Tipo de Cambio no puede ser Cero"_s, true));
    if (doc.TDBMontoP.EsCero())
        return seguir(Simple(u"TDBMontoP"_s, u"El Monto del Pago es Requerido"_s, false));
    if (!EnBlanco(doc.txtRFCEmisorCtaBen)) {
        if (Rechazo r = seguir(ConfiguraRFC(u"txtRFCEmisorCtaBen"_s, doc.txtRFCEmisorCtaBen)))
            return r;
    }
    if (doc.txtRFCEmisorCtaBen.trimmed() == ReglaRFC::RFCExtranjero && doc.txtNomBancoOrdExt.isEmpty())
        return seguir(
            Simple(u"txtNomBancoOrdExt"_s, u"El campo Nombre del Banco Ordenante es requerido"_s, true));
    if (!doc.txtTipoCadPago.isEmpty() && doc.txtCadPago.isEmpty())
        return seguir(Simple(u"txtCadPago"_s, u"El campo Cad Pago es requerido"_s, true));
    return seguir({});
}

// "La Moneda de la Nota de Crédito debe ser la de la Factura A - 15: MXN":
// a note returns what the invoice charged, in the invoice's currency.
QString MensajeMonedaFactura(const QString &serie, qint64 folio, const QString &moneda)
{
    return u"La Moneda de la Nota de Crédito debe ser la de la Factura "_s + serie.trimmed() + u" - "_s +
           QString::number(folio) + u": "_s + moneda;
}

// How a unit's figure reads in a message: at the price's six decimals.
QString TextoUnitario(const Decimal &valor)
{
    return valor.Redondear(6).Normalizado().Texto();
}

// The first line of the note that gives back more a unit than the credited
// invoice charged for its article: priced above the lowest price it sold it
// at, or netting, after its discount, more than the least a unit of it
// netted there (what the lines' six decimals cannot tell apart aside). The
// check's message, or the empty text when none does. An article the
// invoice does not carry at a price is not compared.
QString PrecioSobreFactura(const DocumentoCapturado &doc, const Zorvat::ArticulosFacturados &vendidos)
{
    for (const QStringList &linea : doc.lineas) {
        const QString articulo = linea.value(ColLinea::Articulo).trimmed();
        const auto vendido = vendidos.constFind(Zorvat::ClaveArticulo(articulo));
        if (vendido == vendidos.cend() || !vendido->precio)
            continue;
        const Decimal precio = Decimal::Leer(linea.value(ColLinea::Precio).trimmed());
        if (precio > *vendido->precio)
            return u"El Precio "_s + precio.Normalizado().Texto() + u" del Articulo "_s + articulo +
                   u" es mayor al Precio Facturado "_s + vendido->precio->Normalizado().Texto();
        const std::optional<Decimal> neto =
            Zorvat::NetoUnitario(Decimal::Leer(linea.value(ColLinea::Cantidad).trimmed()), precio,
                                 Decimal::Leer(linea.value(ColLinea::Descuento).trimmed()));
        if (neto && vendido->neto && (*neto - *vendido->neto).Redondear(6) > Decimal())
            return u"El Precio Neto "_s + TextoUnitario(*neto) + u" del Articulo "_s + articulo +
                   u" es mayor al Precio Neto Facturado "_s + TextoUnitario(*vendido->neto);
    }
    return {};
}

// The lines against the credited invoice: how many of each article, then
// at what price, the invoice's lines read once for both.
Rechazo RevisarCantidades(const DocumentoCapturado &doc)
{
    ErrorBD error;
    Zorvat::ArticulosFacturados vendidos;
    QString exceso = ExcesoSobreFactura(doc, &error, &vendidos);
    if (exceso.isEmpty() && !error.hay())
        exceso = PrecioSobreFactura(doc, vendidos);
    if (error.hay())
        return Fallo(error);
    if (!exceso.isEmpty())
        return Detener({}, exceso, Mensajes::TituloAplicacion, false, false, Mensajes::Icono::Ninguno);
    return {};
}

Rechazo Validar(DocumentoCapturado &doc, QString *serie, PasoExistencias *existencias, bool vistaPrevia)
{
    serie->clear();
    *existencias = PasoExistencias::Guardar;
    if (doc.cmbSucursal.isEmpty() || EnBlanco(doc.CmbAlmacen)) {
        Rechazo r =
            CampoRequerido(doc.cmbSucursal.isEmpty() ? u"cmbSucursal"_s : u"CmbAlmacen"_s, RequeridoKantelo);
        r.enfocar = false;
        return r;
    }
    if (Rechazo r = ValidaCampoDocumento(doc, serie, SinSerieNotas))
        return r;

    Lista seguir;
    QList<std::pair<QString, const QString *>> requeridas = {
        {u"txtLugarExpedicion"_s, &doc.txtLugarExpedicion},
        {u"txtDireccion"_s, &doc.txtDireccion},
        {u"txtCodigoPostal"_s, &doc.txtCodigoPostal}};
    if (vistaPrevia)
        requeridas.insert(1, {u"txtRegimen"_s, &doc.txtRegimen});
    for (const auto &[caja, texto] : std::as_const(requeridas))
        if (Rechazo r = seguir(Requerida(caja, *texto)))
            return r;
    const std::pair<QString, const QString *> combos[] = {
        {u"txtFormaPago"_s, &doc.txtFormaPago},   {u"txtTipoDeComprobante"_s, &doc.txtTipoDeComprobante},
        {u"txtMetodoPago"_s, &doc.txtMetodoPago}, {u"txtUsoCFDI"_s, &doc.txtUsoCFDI},
        {u"txtMoneda"_s, &doc.txtMoneda},         {u"txtTipoRelacion"_s, &doc.txtTipoRelacion}};
    for (const auto &[caja, texto] : combos) {
        if (caja == u"txtTipoRelacion"_s && !doc.chkTipoRelacion)
            continue;
        if (Rechazo r = seguir(ValidarComboRequerido(caja, *texto)))
            return r;
    }
    const auto requerido = [&seguir](const QString &caja, const QString &texto) {
        return seguir(Detener(caja, texto, Mensajes::TituloAplicacion, true, true));
    };
    if (vistaPrevia && EnBlanco(doc.txtNombreCliente))
        return requerido(u"txtNombreCliente"_s, u"El Nombre/Razón Social es requerido,"_s);
    if (EnBlanco(doc.txtRFC))
        return requerido(u"txtRFC"_s, u"El RFC es requerido,"_s);
    if (Rechazo r = seguir(ConfiguraRFC(u"txtRFC"_s, doc.txtRFC)))
        return r;
    if (EnBlanco(doc.txtMetodoPago))
        return requerido(u"txtMetodoPago"_s, vistaPrevia ? u"El Metodo de Pago es requerido,"_s
                                                         : u"El Metodo de PAgo es requerido,"_s);
    if (!vistaPrevia) {
        if (EnBlanco(doc.txtExportacion))
            return requerido(u"txtExportacion"_s, u"El campo Exportación es requerido,"_s);
        seguir.Blanca(u"txtExportacion"_s);
        if (EnBlanco(doc.txtRegimenFiscalReceptor))
            return requerido(u"txtRegimenFiscalReceptor"_s,
                             u"El Régimen Fiscal del Receptor es requerido,"_s);
        seguir.Blanca(u"txtRegimenFiscalReceptor"_s);
    }
    if (Rechazo r = seguir(RevisarCatalogos(doc, true, false)))
        return r;
    if (Rechazo r = seguir(RevisarFacturaAcreditada(doc)))
        return r;
    if (Rechazo r = seguir(RevisarTipoCambio(doc.txtMoneda, doc.tdbTipoCambio)))
        return r;

    doc.txtLugarExpedicion = ModEstandar::NormalizarTexto(doc.txtLugarExpedicion);
    doc.txtRegimen = ModEstandar::NormalizarTexto(doc.txtRegimen);
    if (!EnBlanco(doc.txtNumCtaPag))
        doc.txtNumCtaPag = ModEstandar::NormalizarTexto(doc.txtNumCtaPag);
    for (QString *texto : {&doc.txtNombreCliente, &doc.txtDireccion, &doc.txtColonia, &doc.txtCiudad,
                           &doc.txtEstado, &doc.txtCodigoPostal, &doc.txtPais})
        *texto = ModEstandar::NormalizarTexto(*texto);

    const auto sinPartidas = [&] {
        return seguir(Detener({}, MensajeSinPartidas, TituloPartidasNota, false, false));
    };
    if (!vistaPrevia) {
        if (!doc.chckComplementoPago && doc.PartidasFactura < 1)
            return sinPartidas();
        if (Rechazo r = seguir(RevisarCantidades(doc)))
            return r;
    }
    if (EsPUE(doc) && doc.RenglonesImpuestosFactura < 1)
        return seguir(Detener({}, u"Debe insertar impuestos en la factura"_s, TituloPartidas, false, false));
    if (doc.chkTipoRelacion && doc.PartidaRelacionados < 1)
        return seguir(Detener({}, u"Debe insertar comprobantes relacionados en la factura"_s,
                              vistaPrevia ? TituloPartidasNota : TituloPartidas, false, false));
    if (!EsPUE(doc)) {
        if (Rechazo r = seguir(RevisarPago(doc)))
            return r;
    }
    if (vistaPrevia) {
        if (doc.PartidasFactura < 1)
            return sinPartidas();
        if (Rechazo r = seguir(RevisarCantidades(doc)))
            return r;
    }
    if (!vistaPrevia) {
        if (Rechazo r = seguir(RevisarEmisionAceptada(
                doc, {u"MSFGNotaDeCredito"_s, TituloPartidasNota, MensajeNotaPublicoEnGeneral})))
            return r;
    }
    if (ModEstandar::ValidarVigenciaCertificado())
        return seguir(Detener({}, {}, Mensajes::TituloAplicacion, false, false));
    // A preview seals nothing; a document sealed with another taxpayer's
    // certificate would spend its folio on a refusal from the provider.
    if (!vistaPrevia && ModEstandar::ValidarRFCCertificado())
        return seguir(Detener({}, {}, Mensajes::TituloAplicacion, false, false));
    if (Rechazo r = seguir(CarpetaNotas(doc.cmbSucursal, *serie)))
        return r;
    if (vistaPrevia)
        return seguir({});
    // A note's lines are never the tickets': the stock rule always applies.
    const QString usar = ModMSFlexGrid::UsarExistencias();
    if (usar.isEmpty())
        return seguir(Detener(
            {}, u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s,
            Mensajes::TituloAplicacion, false, false));
    *existencias = usar == u"SI"_s ? PasoExistencias::Revisar : PasoExistencias::CrearFaltantes;
    return seguir({});
}

} // namespace

QString ExcesoSobreFactura(const DocumentoCapturado &doc, ErrorBD *error,
                           Zorvat::ArticulosFacturados *vendidos)
{
    if (doc.cmbSerie.isEmpty() || doc.TDBNFolioFac <= 0)
        return {};
    // The lines go whole: the check adds those of one article under the key
    // the invoice's and the notes' quantities are summed by.
    QList<Zorvat::CantidadPedida> pedidas;
    for (const QStringList &linea : doc.lineas)
        pedidas.append(
            {linea.value(ColLinea::Articulo), Decimal::Leer(linea.value(ColLinea::Cantidad).trimmed())});
    return Zorvat::ExcesoCantidadesFacturadas(doc.cmbSerie, doc.TDBNFolioFac, pedidas, error, vendidos);
}

Rechazo RevisarFacturaAcreditada(const DocumentoCapturado &doc)
{
    // The currency box turns white with the required combos; the folio box
    // only here.
    Rechazo paso;
    paso.blancas << u"TDBNFolioFac"_s;
    if (doc.cmbSerie.isEmpty() || doc.TDBNFolioFac <= 0)
        return paso;
    ErrorBD error;
    const std::optional<FacturaAcreditada> factura =
        LeerFacturaAcreditada(doc.cmbSerie, doc.TDBNFolioFac, &error);
    if (!factura)
        return Fallo(error);
    if (factura->cancelada)
        return Detener(u"TDBNFolioFac"_s, Zorvat::MensajeFacturaCancelada(doc.cmbSerie, doc.TDBNFolioFac),
                       Mensajes::TituloAplicacion, true, true);
    const QString moneda = Mod_Helper_Pagos20::ObtenerClaveTexto(doc.txtMoneda, u" "_s);
    if (!factura->moneda.isEmpty() && moneda.compare(factura->moneda, Qt::CaseInsensitive) != 0) {
        Rechazo r =
            Detener(u"txtMoneda"_s, MensajeMonedaFactura(doc.cmbSerie, doc.TDBNFolioFac, factura->moneda),
                    Mensajes::TituloAplicacion, true, true);
        r.blancas << u"TDBNFolioFac"_s;
        return r;
    }
    return paso;
}

Rechazo CarpetaNotas(const QString &sucursal, const QString &serie)
{
    Consulta q(
        u"SELECT SERIEFACTURA, SERIENOTACREDITO, RUTAFACT, RUTANCR FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    q << sucursal.trimmed();
    if (!q.Ejecutar())
        return Fallo(q.Error());
    const Rechazo sinCarpeta = Detener({}, MensajeCarpeta, Mensajes::TituloAplicacion, false, false);
    if (!q.Siguiente())
        return sinCarpeta;
    QString carpeta;
    if (!q.Valor(0).isNull() && serie == q.Valor(0).toString())
        carpeta = q.Valor(2).toString();
    if (!q.Valor(1).isNull() && serie == q.Valor(1).toString())
        carpeta = q.Valor(3).toString();
    // QDir("") is the working folder, which always exists.
    if (carpeta.isEmpty() || !QDir(carpeta).exists())
        return sinCarpeta;
    return {};
}

Rechazo ValidarGeneracionNota(DocumentoCapturado &doc, QString *serie, PasoExistencias *existencias)
{
    return Validar(doc, serie, existencias, false);
}

Rechazo ValidarVistaPreviaNota(DocumentoCapturado &doc, QString *serie)
{
    PasoExistencias existencias = PasoExistencias::Guardar;
    return Validar(doc, serie, &existencias, true);
}

} // namespace ModNotasCredito
