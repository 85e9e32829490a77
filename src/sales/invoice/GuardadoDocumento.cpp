/*
 * Saves a document captured in the invoice window and composes its preview. GuardarDocumento finds
 * the kind's header and detail tables and normalises a copy of the capture with ComoSeGuarda. It
 * then runs the checks that may need a message (certificate, series, movement concept) before any
 * transaction begins. Inside one transaction it takes the folio, marks tickets, updates the
 * customer, writes the rows ComponerDocumento composes along with taxes, payment rows, global data
 * and movements, and seals. After the commit it stamps and prints into errorDespues, which never
 * undoes the save; ComponerVistaPrevia builds the same rows without writing, for
 * VistaPreviaDocumento to show.
 */
#include "GuardadoDocumento.h"

#include "FolioDocumento.h"
#include "MovimientosFactura.h"
#include "ValoresGuardado.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "company/DatosSucursal.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/Mod_Tablas_Catalogos_40.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/ImpuestosTemporalesComun.h"
#include "output/ConsultaImpresion.h"
#include "output/Reporte.h"
#include "sales/receipts/ImpuestosPago.h"
#include "sales/receipts/ParcialidadesPago.h"
#include "satcatalogs/Mod_Tablas_Catalogos_40Combos.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace ModFacturacion {

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

// The table key under which ComponerEncabezado leaves the header row; ComponerDocumento then moves
// the row to the kind's own header table.
const QString Encabezado = u"ENCABEZADO"_s;

// One row being composed: its columns and their values, side by side.
struct Fila {
    // Kept side by side with valores: entry i of each list belongs to the same column, and the
    // order of calls is the insert's column order.
    QStringList columnas;
    QVariantList valores;
    // Returns the row itself so calls chain, as in f(a, x)(b, y); each call adds exactly one
    // column and one value.
    Fila &operator()(const QString &columna, const QVariant &valor)
    {
        columnas << columna;
        valores << valor;
        return *this;
    }
};

// The first row added to a table sets its column list; later rows only append their values. Every
// row of one table must therefore name the same columns in the same order, which holds because
// each composer builds all its rows the same way.
void Agregar(FilasDocumento &filas, const QString &tabla, const Fila &fila)
{
    FilasInforme &t = filas.Tabla(tabla);
    if (t.columnas.isEmpty())
        t.columnas = fila.columnas;
    t.filas.append(fila.valores);
}

// A whole number of the boxes (days, percentages), for the int columns.
qint32 Entero(const Decimal &valor)
{
    // Rounded to no decimals, then read back from its text as an int.
    return valor.Redondear(0).Texto().toInt();
}

// A catalogue key split on a hyphen, by the same helper ClaveEspacio uses with a blank.
QString ClaveGuion(const QString &texto)
{
    return Mod_Helper_Pagos20::ObtenerClaveTexto(texto, u"-"_s);
}

// A combo's key: what comes before its first blank.
QString ClaveEspacio(const QString &texto)
{
    return Mod_Helper_Pagos20::ObtenerClaveTexto(texto, u" "_s);
}

// Composes the single header row. 'fecha' goes to FECHA and 'ahora' to CUANDO. 'generar' sets
// GENFACTURA to 'A' for a save or 'S' for a preview. Receipts carry COMPLEMENTO "CRPagos2.0" and
// have no ALMACEN, SALDO or SURTIDO columns.
void ComponerEncabezado(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                        const QDateTime &fecha, const QDateTime &ahora, bool generar, FilasDocumento &filas)
{
    const bool recibo = doc.EsRecibo();
    // A document paid at once, or made from tickets that were paid, owes
    // nothing: the mark tells the browsers so.
    const bool saldado = doc.DocumentoDeTickets || doc.tdbPlazo.EsCero();
    Fila f;
    // CANCELADA always starts at 0 and VENDEDOR (below) is always 1; the seller's name comes from
    // the session user.
    f(u"CANCELADA"_s, 0)(u"SUCURSAL"_s, doc.cmbSucursal)(u"FOLIO"_s, folio)(u"SERIE"_s, serie);
    // Currency and exchange rate: the currency box is reduced to its key, and the rate is rounded
    // to six decimals.
    f(u"MONEDA"_s, ClaveEspacio(doc.txtMoneda))(u"TIPOCAMBIO"_s,
                                                ModEstandar::ValorSql(doc.tdbTipoCambio.Redondear(6)));
    f(u"FECHA"_s, fecha)(u"SUBTOTAL"_s, DineroSql(doc.tdbSubtotal))(u"TOTALIMPUESTO"_s, DineroSql(doc.tdbImpuesto));
    f(u"IEPS"_s, DineroSql(doc.tdbIeps))(u"PORCENTAJEIEPS"_s, DineroSql(Decimal()));
    f(u"DESCRIPDESCUENTO"_s, doc.txtDescuento)(u"DESCUENTO"_s, DineroSql(doc.tdbDescuento));
    f(u"TOTAL"_s, DineroSql(doc.tdbTotal));
    // Empty when no customer was chosen (id 0 or below), which covers the global invoice's public
    // at large.
    f(u"CLIENTE"_s, doc.IdClienteSeleccionado > 0 ? QString::number(doc.IdClienteSeleccionado) : QString());
    f(u"NOMBRE"_s, doc.txtNombreCliente);
    f(u"DIRECCION"_s, CONVERTIRMAY(doc.txtDireccion))(u"COLONIA"_s, CONVERTIRMAY(doc.txtColonia));
    f(u"CIUDAD"_s, CONVERTIRMAY(doc.txtCiudad))(u"ESTADO"_s, CONVERTIRMAY(doc.txtEstado));
    f(u"DELEGACION"_s, CONVERTIRMAY(doc.txtDelegacion))(u"CP"_s, doc.txtCodigoPostal)(u"RFC"_s, doc.txtRFC);
    f(u"PAIS"_s, CONVERTIRMAY(doc.txtPais))(u"PLAZO"_s, Entero(doc.tdbPlazo))(u"VENDEDOR"_s, 1);
    f(u"NOMVENDEDOR"_s, ModEstandar::UsuarioSesion)(u"FOLIOANTERIOR"_s, 0);
    // A paid document is marked "Ticket" in SERIEANTERIOR; an open one leaves it empty.
    f(u"SERIEANTERIOR"_s, saldado ? u"Ticket"_s : QString())(u"CORREO"_s, doc.txtCorreoElectronico);
    f(u"OBSERVACIONES"_s, CONVERTIRMAY(doc.txtObservaciones))(u"GENFACTURA"_s, generar ? u"A"_s : u"S"_s);
    f(u"INGRESOPOR"_s, doc.txtIngresoPor)(u"PORCENTAJEIVA"_s, Entero(doc.tdbPorcentajeIva));
    f(u"IMPUESTOPARTIDA"_s, doc.chkImpuestoPartida ? 1 : 0);
    f(u"PAGARE"_s, doc.TextoPagare)(u"GARANTIA"_s, doc.TextoGarantia)(u"SERVICIO"_s, doc.TextoServicio);
    f(u"PROMOCION"_s, doc.TextoPromociones)(u"CUPON"_s, doc.TextoCupones);
    f(u"DESGLOCE"_s, doc.chkDesgloceIva ? 1 : 0);
    // RETIVA holds IVA retention plus other retentions, while RETENCION1 and RETENCION2 keep them
    // apart: 16.00 and 4.00 give RETIVA 20.00.
    f(u"RETIVA"_s, DineroSql(doc.tdbRetencionIVA + doc.tdbOtrasRetenciones))(u"RETISR"_s,
                                                                          DineroSql(doc.tdbRetencionISR));
    f(u"RETENCION1"_s, DineroSql(doc.tdbRetencionIVA))(u"RETENCION2"_s, DineroSql(doc.tdbOtrasRetenciones));
    f(u"DESCRIPRET1"_s, doc.txtDescripRet1)(u"DESCRIPRET2"_s, doc.txtDescripRet2)(u"LETRA"_s,
                                                                                  doc.txtImporteLetra);
    f(u"QUE"_s, u"A"_s)(u"QUIEN"_s, ModEstandar::UsuarioSesion)(u"CUANDO"_s, ahora);
    f(u"DONDE"_s, ModEstandar::NombreEquipo)(u"METODOPAGO"_s, ClaveEspacio(doc.txtMetodoPago));
    f(u"LUGAREXPEDICION"_s, doc.txtLugarExpedicion)(u"REGIMEN"_s, doc.txtRegimen);
    f(u"NUMCTAPAG"_s, doc.txtNumCtaPag);
    // Only documents that are not receipts carry stock and balance. ALMACEN is the leading number
    // of the warehouse combo, or 0. SALDO is 0 when paid and the total otherwise.
    if (!recibo) {
        f(u"ALMACEN"_s, NumeroInicial(doc.CmbAlmacen).value_or(0));
        f(u"SALDO"_s, saldado ? DineroSql(Decimal()) : DineroSql(doc.tdbTotal))(u"SURTIDO"_s, 0);
    }
    f(u"COMPLEMENTO"_s, recibo ? u"CRPagos2.0"_s : QString());
    f(u"FORMAPAGO"_s, ClaveEspacio(doc.txtFormaPago))(u"TIPODECOMPROBANTE"_s,
                                                      ClaveEspacio(doc.txtTipoDeComprobante));
    f(u"CONFIRMACION"_s, doc.txtConfirmacion)(u"COMP_RELACIONADOS"_s, doc.chkTipoRelacion ? 1 : 0);
    f(u"RESIDENCIAFISCAL"_s, ClaveEspacio(doc.txtResidenciaFiscal));
    f(u"NUMREGIDTRIB"_s, doc.txtNumIdentificadorReceptor)(u"USOCFDI"_s, ClaveEspacio(doc.txtUsoCFDI));
    f(u"TOTALIMPUESTOSTRASLADADOS"_s, ModEstandar::ValorSql(doc.TDBTotalImpuestosTraslados.Redondear(6)));
    f(u"TOTALIMPUESTOSRETENIDOS"_s, ModEstandar::ValorSql(doc.TDBTotalImpuestosRetenidos.Redondear(6)));
    f(u"VERSIONCFDI"_s, u"4.0"_s)(u"REGIMENFISCALRECEPTOR"_s, ClaveEspacio(doc.txtRegimenFiscalReceptor));
    f(u"EXPORTACION"_s, ClaveEspacio(doc.txtExportacion));
    Agregar(filas, Encabezado, f);
}

// Composes the detail rows into 'tablaDetalle'. A receipt gets one fixed line, "Pago", with zero
// amounts, unit ACT and tax object 01. Any other kind gets one row per captured grid line.
void ComponerLineas(const DocumentoCapturado &doc, const QString &serie, qint32 folio, const QDateTime &ahora,
                    const QString &tablaDetalle, FilasDocumento &filas)
{
    if (doc.EsRecibo()) {
        Fila f;
        f(u"FOLIO"_s, folio)(u"SERIE"_s, serie)(u"PARTIDA"_s, 1)(u"ARTICULO"_s, QString())(u"DESCRIPCION"_s,
                                                                                           u"Pago"_s);
        f(u"CANTIDAD"_s, 1)(u"UNIDAD"_s, u"ACT"_s)(u"PRECIO"_s, 0)(u"IMPUESTO"_s, 0)(u"DESCUENTOART"_s, 0);
        f(u"IMPORTE"_s, 0)(u"QUE"_s, u"A"_s)(u"QUIEN"_s, ModEstandar::UsuarioSesion)(u"CUANDO"_s, ahora);
        f(u"DONDE"_s, ModEstandar::NombreEquipo)(u"CONTROL"_s, 0)(u"CLAVEPRODSERV"_s, u"84111506"_s);
        f(u"CLAVEUNIDAD"_s, u"ACT"_s)(u"CLAVEPREDIAL"_s, QString())(u"OBJETOIMP"_s, u"01"_s);
        Agregar(filas, tablaDetalle, f);
        return;
    }
    const auto sql = &ModEstandar::ValorSql;
    // PARTIDA is the line's 1-based position in the grid: the third row gives 3. CONTROL instead
    // keeps the leading number of the line's own Partida cell, or 0.
    for (qsizetype r = 0; r < doc.lineas.size(); ++r) {
        const QStringList &l = doc.lineas.at(r);
        // Quantity, price, discount and amount come from the cells as LineaDeCeldas reads them for
        // this detail table.
        const ModMSFlexGrid::LineaGuardada linea = LineaDeCeldas(l, tablaDetalle);
        Fila f;
        f(u"FOLIO"_s, folio)(u"SERIE"_s, serie)(u"PARTIDA"_s, qint32(r + 1))(u"ARTICULO"_s,
                                                                             l.value(ColLinea::Articulo));
        f(u"DESCRIPCION"_s, CONVERTIRMAY(l.value(ColLinea::Descripcion)));
        f(u"CANTIDAD"_s, sql(linea.cantidad))(u"UNIDAD"_s, l.value(ColLinea::Unidad).trimmed());
        // Tax and cost cells are read through CeldaEnColumna, which is given both the grid column
        // and the target table's column name.
        f(u"PRECIO"_s, sql(linea.precio))(u"IMPUESTO"_s,
                                          sql(CeldaEnColumna(l, ColLinea::Impuesto, tablaDetalle, u"IMPUESTO"_s)));
        f(u"DESCUENTOART"_s, sql(linea.descuento))(u"IMPORTE"_s, sql(linea.importe));
        f(u"QUE"_s, u"A"_s)(u"QUIEN"_s, ModEstandar::UsuarioSesion)(u"CUANDO"_s, ahora);
        f(u"DONDE"_s, ModEstandar::NombreEquipo)(u"COSTO"_s,
                                                 sql(CeldaEnColumna(l, ColLinea::CostoP, tablaDetalle, u"COSTO"_s)));
        f(u"CONTROL"_s, NumeroInicial(l.value(ColLinea::Partida)).value_or(0));
        f(u"CLAVEPRODSERV"_s, ClaveGuion(l.value(ColLinea::ClaveProdServ)));
        f(u"CLAVEUNIDAD"_s, ClaveGuion(l.value(ColLinea::ClaveUnidad)))(u"CLAVEPREDIAL"_s, QString());
        f(u"OBJETOIMP"_s, ClaveGuion(l.value(ColLinea::ObjetoImp)));
        Agregar(filas, tablaDetalle, f);
    }
}

// The kinds whose save writes what an invoice moves outside its tables.
bool EscribeMovimiento(const DocumentoCapturado &doc)
{
    // Only a Factura that was not made from tickets writes movements; AntesDeEmpezar checks the
    // movement concept only in that case.
    return doc.cmbDocumento == u"Factura"_s && !doc.DocumentoDeTickets;
}
bool MarcaTickets(const DocumentoCapturado &doc)
{
    // Tickets are marked as invoiced only when a Factura or a global document was made from
    // tickets.
    return (doc.cmbDocumento == u"Factura"_s || doc.EsGlobal()) && doc.DocumentoDeTickets;
}
bool EscribeTickets(const DocumentoCapturado &doc)
{
    // A Factura not made from tickets locks the ticket table only when its term is zero: a term of
    // 30 days gives false, and 0 gives true. Every other kind locks it exactly when it marks
    // tickets.
    if (doc.cmbDocumento == u"Factura"_s && !doc.DocumentoDeTickets)
        return doc.tdbPlazo.EsCero();
    return MarcaTickets(doc);
}

// Copies the payment boxes of the capture into the form read by the partiality check, the payment
// row writers and the preview's payment rows.
Mod_Helper_Pagos20::ReciboCapturado Recibo(const DocumentoCapturado &doc)
{
    Mod_Helper_Pagos20::ReciboCapturado r;
    r.version = doc.txtVersion;
    r.fechaPago = doc.DTPFechaPago;
    r.formaDePagoP = doc.txtFormaDePagoP;
    r.monedaP = doc.txtMonedaP;
    r.tipoCadPago = doc.txtTipoCadPago;
    r.tipoCambioP = doc.TDBTipoCambioP;
    r.montoP = doc.TDBMontoP;
    r.numOperacion = doc.txtNumOperacion;
    r.rfcEmisorCtaOrd = doc.txtRFCEmisorCtaOrd;
    r.nomBancoOrdExt = doc.txtNomBancoOrdExt;
    r.ctaOrdenante = doc.txtCtaOrdenante;
    r.rfcEmisorCtaBen = doc.txtRFCEmisorCtaBen;
    r.ctaBeneficiario = doc.txtCtaBeneficiario;
    r.certPago = doc.txtCertPago;
    r.cadPago = doc.txtCadPago;
    r.selloPago = doc.txtSelloPago;
    r.totalImpuestosTrasladados = doc.TDBTotalImpuestosTraslados;
    r.totalImpuestosRetenidos = doc.TDBTotalImpuestosRetenidos;
    r.documentos = doc.documentosPago;
    r.folioTemp = doc.FolioTempImpPagos;
    r.totales.retencionesIVA = doc.TDBNTotalRetencionesIVA;
    r.totales.retencionesISR = doc.TDBNTotalRetencionesISR;
    r.totales.retencionesIEPS = doc.TDBNTotalRetencionesIEPS;
    r.totales.trasladosBaseIVA16 = doc.TDBNTotalTrasBaseIVA16;
    r.totales.trasladosImpuestoIVA16 = doc.TDBNTotalTrasladosImpIVA16;
    r.totales.trasladosBaseIVA8 = doc.TDBNTotalTrasBaseIVA8;
    r.totales.trasladosImpuestoIVA8 = doc.TDBNTotalTrasImpIVA8;
    r.totales.trasladosBaseIVA0 = doc.TDBNTotalTrasBaseIVA0;
    r.totales.trasladosImpuestoIVA0 = doc.TDBNTotalTrasImpIVA0;
    r.totales.trasladosBaseIVAExento = doc.TDBNTotalTrasBaseIVAEx;
    r.totales.montoTotalPagos = doc.TDBNMontoTotalPagos;
    return r;
}

// A table that was not composed, or that has no rows, writes nothing and succeeds. Otherwise one
// reusable insert is built from the table's column list and run once per row. The first failure is
// reported through 'error'.
bool Escribir(const QString &tabla, const FilasInforme *filas, ErrorBD &error)
{
    if (!filas || filas->filas.isEmpty())
        return true;
    Consulta insertar(Sentencias::Insertar(tabla, filas->columnas));
    insertar.Reutilizable();
    if (insertar.EjecutarFilas(filas->filas))
        return true;
    insertar.Fallo(&error);
    return false;
}

// The series column of the branches that holds the document's kind.
QString ColumnaSerie(const DocumentoCapturado &doc)
{
    return doc.EsRecibo() ? u"SERIEPAGO"_s : u"SERIEFACTURA"_s;
}

// What must hold before the save begins, so no message waits inside its
// locks: a message to show, or a failure.
bool AntesDeEmpezar(const DocumentoCapturado &doc, const QString &serie, ResultadoGuardado &r)
{
    // An empty optional means the certificate could not be read (error already set); false means
    // none is stored, which becomes a message.
    const std::optional<bool> certificado = CertificadoCargado(&r.error);
    if (!certificado)
        return false;
    if (!*certificado) {
        r.mensaje = MensajeSinCertificado;
        return false;
    }
    // A non-empty text means the series does not belong to the branch's column for this kind; it
    // is shown as the message.
    const std::optional<QString> serieAjena =
        DatosSucursal::RevisarSerieDocumento(ColumnaSerie(doc), serie, &r.error);
    if (!serieAjena)
        return false;
    if (!serieAjena->isEmpty()) {
        r.mensaje = *serieAjena;
        return false;
    }
    if (EscribeMovimiento(doc)) {
        r.mensaje = RevisarConceptoMovimiento(&r.error);
        if (r.error.hay() || !r.mensaje.isEmpty())
            return false;
    }
    return true;
}

// The customer's row, in its place in the lock order. The regime the
// receptor was invoiced under becomes its own, on the chosen customer alone
// (the public at large of a global invoice has none); with that row held, a
// document that leaves the customer a balance is checked again against the
// credit limit, which another workstation's invoice may have used up since
// the window checked it.
bool EscribirCliente(const DocumentoCapturado &doc, ResultadoGuardado &r)
{
    // The global document and a capture with no customer write nothing to the customers table.
    if (doc.EsGlobal() || doc.IdClienteSeleccionado <= 0)
        return true;
    if (!Mod_Tablas_Catalogos_40::GuardarRegimenFiscalCliente(
            doc.IdClienteSeleccionado, ClaveEspacio(doc.txtRegimenFiscalReceptor), &r.error))
        return false;
    // Only a credit document is checked against the limit: one that is not a receipt, not made
    // from tickets, and has a term above zero.
    if (doc.EsRecibo() || doc.DocumentoDeTickets || !(doc.tdbPlazo > Decimal()))
        return true;
    // The returned Rechazo tests true when the limit is exceeded; a database error travels inside
    // it instead.
    const Rechazo limite = ExcedeLimiteCredito(doc.IdClienteSeleccionado, doc.tdbTotal);
    if (limite.error.hay()) {
        r.error = limite.error;
        return false;
    }
    if (limite) {
        r.mensaje = limite.texto;
        r.icono = limite.icono;
        return false;
    }
    return true;
}

// Inside the transaction, in the lock order every save keeps.
bool Escribir(const DocumentoCapturado &doc, const QString &serie, bool crearExistencias,
              ResultadoGuardado &r, ComprobanteCfdi40::Lectura &arbol)
{
    ErrorBD &error = r.error;
    // The folio is taken inside the transaction under the header table's lock, so two workstations
    // cannot take the same one. Zero or less means failure.
    r.folio = TraeFolio(r.tabla, serie, &error);
    if (r.folio <= 0)
        return false;
    // The ticket table is locked before the customer's row, keeping the order every save uses.
    if (EscribeTickets(doc) && !Transaccion::BloquearTabla(u"TICKET"_s, &error))
        return false;
    // Under that lock the tickets are taken for this invoice: one another
    // workstation invoiced or cancelled since this invoice loaded it stops
    // the save before it writes, and the user is told which.
    if (MarcaTickets(doc) && !MarcarTicketsFactura(doc, serie, r.folio, &error, &r.mensaje))
        return false;
    // The customer's row right after the folio's and the tickets', before
    // the concept's, in the one order of every document save.
    if (!EscribirCliente(doc, r))
        return false;

    // The server's clock dates the document rather than the workstation's. With the server at
    // 10:30:00, CUANDO is 10:30:00 and FECHA is 10:26:00.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    const QDateTime ahora = dialecto.HoraServidor(db);
    FilasDocumento filas;
    ComponerDocumento(doc, serie, r.folio, ahora.addSecs(-4 * 60), ahora, true, filas);
    // Order: header, lines, the taxes staged under the capture's temporary folio, then related
    // CFDI. The first failure stops the chain with the error already set.
    if (!Escribir(r.tabla, filas.Buscar(r.tabla), error) ||
        !Escribir(r.tablaDetalle, filas.Buscar(r.tablaDetalle), error) ||
        !ModMSFlexGrid::GuardarImpuestosDocumento(doc.FolioTempFactura, serie, r.folio, &error) ||
        !Escribir(u"COMP_RELACIONADOS"_s, filas.Buscar(u"COMP_RELACIONADOS"_s), error))
        return false;
    if (doc.EsRecibo()) {
        const Mod_Helper_Pagos20::ReciboCapturado recibo = Recibo(doc);
        // Under the receipts' lock: another receipt of the same documents,
        // saved since they were captured, moved their partiality on.
        r.mensaje = Mod_Helper_Pagos20::ParcialidadCambiada(recibo.documentos, &error);
        if (error.hay() || !r.mensaje.isEmpty())
            return false;
        // Writes the payment's rows and then its taxes twice, once with the flag false and once
        // with it true.
        if (!Mod_Helper_Pagos20::GuardaRenglonesPago(serie, r.folio, recibo, &error) ||
            !Mod_Helper_Pagos20::GuardaImpuestosPago(serie, r.folio, 1, false, &error) ||
            !Mod_Helper_Pagos20::GuardaImpuestosPago(serie, r.folio, 1, true, &error))
            return false;
    }
    // INFORMACIONGLOBAL was composed only for a global document, so other kinds skip it here. The
    // invoice's movements follow.
    if (!Escribir(u"INFORMACIONGLOBAL"_s, filas.Buscar(u"INFORMACIONGLOBAL"_s), error) ||
        !GuardarMovimientosFactura(doc, serie, r.folio, &error, crearExistencias))
        return false;
    // The original string and seal are made before the commit, so a failure here leaves nothing of
    // the document behind.
    return GenerarCadenaYSello(r.tabla, serie, r.folio, arbol, error);
}

// After the commit: the stamp and the printout; neither undoes the save.
void TimbrarEImprimir(const DocumentoCapturado &doc, const QString &serie, ResultadoGuardado &r,
                      ComprobanteCfdi40::Lectura &arbol)
{
    // Stamping runs after the commit; its failure lands in errorDespues, and any error there also
    // skips the printout.
    r.timbrado = TimbrarDocumento(r.tabla, doc.cmbSucursal, serie, r.folio, &arbol, r.errorDespues);
    if (r.errorDespues.hay())
        return;
    const auto &imprimir = doc.EsRecibo() ? Reporte::ImprimeReciboPago : Reporte::ImprimeFactura;
    // Either printout hook may be absent, in which case nothing is printed and no error is raised.
    if (!Reporte::TraeConsultaImpresion || !imprimir)
        return;
    if (!Reporte::TraeConsultaImpresion(serie, r.folio, r.tabla, r.tablaDetalle, r.consultaImpresion,
                                        r.errorDespues))
        return;
    Reporte::Impresion impresion;
    impresion.serie = serie;
    impresion.folio = r.folio;
    impresion.impuestoPartida = doc.chkImpuestoPartida ? 1 : 0;
    impresion.desglose = doc.chkDesgloceIva ? 1 : 0;
    imprimir(r.consultaImpresion, impresion, r.errorDespues);
}

} // namespace

bool GenerarCadenaYSello(const QString &tabla, const QString &serie, qint32 folio,
                         ComprobanteCfdi40::Lectura &arbol, ErrorBD &error)
{
    // A document in PAGOS_FAC (in any letter case) gets the payment's original string; every other
    // table gets the invoice's.
    const bool recibo = tabla.compare(u"PAGOS_FAC"_s, Qt::CaseInsensitive) == 0;
    const bool cadena = recibo ? Mod_Cadena_40::GenerarCadenaOriginalPago40(serie, folio, &error, &arbol)
                               : Mod_Cadena_40::GenerarCadenaOriginal40(serie, folio, &error, &arbol);
    // The seal is made only once the string was generated.
    return cadena && Mod_Cadena_40::SellarCadena40(serie, folio, arbol, &error);
}

bool TimbrarDocumento(const QString &tabla, const QString &sucursal, const QString &serie, qint32 folio,
                      ComprobanteCfdi40::Lectura *arbol, ErrorBD &error)
{
    // The table must be one that stores documents; any other is refused before anything is
    // generated.
    const std::optional<QString> conocida = TablaDocumentoConocida(tabla);
    if (!conocida) {
        error = ErrorBD::Rechazo(tabla + u" no guarda documentos"_s);
        return false;
    }
    // PAGOS_FAC stamps as PAGO, NOTASCRED as NOTA, and every other known table as FACTURA.
    const QString tipo = *conocida == u"PAGOS_FAC"_s   ? u"PAGO"_s
                         : *conocida == u"NOTASCRED"_s ? u"NOTA"_s
                                                       : u"FACTURA"_s;
    const bool timbrado = Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(serie, folio, tipo, arbol);
    // Stamped or not, the document went through its stamping: the browsers
    // offer to stamp it later. A generated document is committed so already
    // and costs no second write.
    Consulta marca(u"UPDATE "_s + *conocida +
                   u" SET GENFACTURA = 'A' WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ? "
                   u"AND COALESCE(GENFACTURA, '') <> 'A'"_s);
    marca << sucursal << serie << folio;
    if (!marca.Ejecutar())
        marca.Fallo(&error);
    return timbrado;
}

// Composes a document's rows into 'filas' without writing them. A kind with no tables composes
// nothing.
void ComponerDocumento(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                       const QDateTime &fecha, const QDateTime &ahora, bool generar, FilasDocumento &filas)
{
    const std::optional<TablasDocumento> tablas = TablasDe(doc.cmbDocumento);
    if (!tablas)
        return;
    ComponerEncabezado(doc, serie, folio, fecha, ahora, generar, filas);
    // take() removes the row from the Encabezado key, so after this step only the real table name
    // holds the header.
    filas.tablas.insert(tablas->documento, filas.tablas.take(Encabezado));
    ComponerLineas(doc, serie, folio, ahora, tablas->detalle, filas);
    // One COMP_RELACIONADOS row per related UUID, and only when the relation box is checked; none
    // are composed when it is unchecked.
    if (doc.chkTipoRelacion)
        for (const QString &uuid : doc.relacionados) {
            Fila f;
            f(u"FOLIO"_s, folio)(u"SERIE"_s, serie)(u"TIPORELACION"_s, ClaveEspacio(doc.txtTipoRelacion));
            f(u"UUID"_s, uuid)(u"FECHA"_s, ahora);
            Agregar(filas, u"COMP_RELACIONADOS"_s, f);
        }
    // A global document gets a single INFORMACIONGLOBAL row, with the year as four digits.
    if (doc.EsGlobal()) {
        Fila f;
        f(u"SUCURSAL"_s, doc.cmbSucursal)(u"SERIE"_s, serie)(u"FOLIO"_s, folio);
        f(u"PERIODICIDAD"_s, ClaveGuion(doc.txtPeriodicidad))(u"MESES"_s, ClaveGuion(doc.txtMeses));
        f(Mod_Tablas_Catalogos_40::ColumnaAnio, doc.dtpAño.toString(u"yyyy"_s));
        f(u"QUE"_s, u"A"_s)(u"QUIEN"_s, ModEstandar::UsuarioSesion)(u"CUANDO"_s, ahora);
        f(u"DONDE"_s, ModEstandar::NombreEquipo);
        Agregar(filas, u"INFORMACIONGLOBAL"_s, f);
    }
}

// Works on a copy, so the window's capture stays unchanged.
DocumentoCapturado ComoSeGuarda(DocumentoCapturado doc, bool generar)
{
    const QString comprobante = doc.txtTipoDeComprobante.trimmed();
    // Payment and transfer vouchers, matched on the trimmed text, save zero subtotal, discount,
    // tax totals and total.
    if (comprobante == u"P - Pago"_s || comprobante == u"Traslado"_s) {
        for (Decimal *importe : {&doc.tdbSubtotal, &doc.tdbDescuento, &doc.TDBTotalImpuestosTraslados,
                                 &doc.TDBTotalImpuestosRetenidos, &doc.tdbTotal})
            *importe = Decimal();
    }
    // A global invoice counts as made from tickets only when it is really saved (generar); a
    // preview leaves the flag unchanged.
    if (doc.FacturaGlobal == 1 && generar)
        doc.DocumentoDeTickets = true;
    return doc;
}

ResultadoGuardado GuardarDocumento(const DocumentoCapturado &capturado, const QString &serie,
                                   bool crearExistencias)
{
    ResultadoGuardado r;
    const std::optional<TablasDocumento> tablas = TablasDe(capturado.cmbDocumento);
    if (!tablas) {
        r.error = ErrorBD::Rechazo(u"El documento "_s + capturado.cmbDocumento + u" no se guarda aquí"_s);
        r.general = true;
        return r;
    }
    r.tabla = tablas->documento;
    r.tablaDetalle = tablas->detalle;
    // Every later step, including stamping and printing, uses this normalised copy.
    const DocumentoCapturado doc = ComoSeGuarda(capturado, true);
    // These checks run before the transaction, so no message is waited on while locks are held.
    if (!AntesDeEmpezar(doc, serie, r))
        return r;

    ComprobanteCfdi40::Lectura arbol;
    {
        // The block bounds the transaction, so the stamping below runs after it has ended.
        Transaccion transaccion;
        if (!transaccion.Valida()) {
            r.error = transaccion.Error();
            return r;
        }
        if (!Escribir(doc, serie, crearExistencias, r, arbol) || !transaccion.Confirmar()) {
            // When a step failed without giving a reason, the transaction's own error is used, or
            // ErrorTerminada if it has none. A caller therefore never sees a silent failure.
            if (!r.error.hay() && r.mensaje.isEmpty())
                r.error = transaccion.Error().hay() ? transaccion.Error() : Transaccion::ErrorTerminada();
            // An error with no database class counts as a general failure.
            r.general = r.error.hay() && r.error.clase == ErrorBD::Clase::Ninguna;
            // The folio taken inside the failed transaction is not reported to the caller.
            r.folio = 0;
            return r;
        }
    }
    // Set before stamping: a later stamp or printout failure leaves the document saved.
    r.guardado = true;
    TimbrarEImprimir(doc, serie, r, arbol);
    return r;
}

// Builds the printout's rows for a capture that is never saved. The folio is the series' next one,
// read without writing; the date uses the same four-minute offset, and GENFACTURA is 'S'.
bool ComponerVistaPrevia(const DocumentoCapturado &capturado, const QString &serie, FilasDocumento &filas,
                         ErrorBD &error)
{
    const std::optional<TablasDocumento> tablas = TablasDe(capturado.cmbDocumento);
    if (!tablas) {
        error = ErrorBD::Rechazo(u"El documento "_s + capturado.cmbDocumento + u" no se guarda aquí"_s);
        return false;
    }
    const DocumentoCapturado doc = ComoSeGuarda(capturado, false);
    const qint32 folio = SiguienteFolio(tablas->documento, serie, &error);
    if (folio <= 0)
        return false;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    ComponerDocumento(doc, serie, folio, ahora.addSecs(-4 * 60), ahora, false, filas);
    // The taxes are read from the staged rows of the capture's temporary folio, under the preview
    // folio.
    FilasInforme &impuestos = filas.Tabla(u"IMPUESTOS"_s);
    impuestos.columnas = ModMSFlexGrid::ColumnasImpuestosDocumento();
    if (!ModMSFlexGrid::LeerImpuestosDocumento(doc.FolioTempFactura, serie, folio, impuestos.filas, &error))
        return false;
    if (doc.EsRecibo() &&
        !Mod_Helper_Pagos20::ComponerRenglonesPago(serie, folio, Recibo(doc), filas, &error))
        return false;
    // Not sealed nor stamped: the electronic values are empty.
    FilasInforme &electronica = filas.Tabla(u"DATOSELECTRONICA"_s);
    // One row holding only the series and folio, with every sealing and stamping column empty.
    electronica.columnas = {u"SERIE"_s,         u"FOLIO"_s,       u"CADENAORIG"_s,
                            u"SELLO"_s,         u"CERTIFICADO"_s, u"UUID"_s,
                            u"FECHATIMBRADO"_s, u"SELLOSAT"_s,    u"CERTIFICADOSAT"_s};
    electronica.filas = {
        {serie, folio, QString(), QString(), QString(), QString(), QString(), QString(), QString()}};
    // Receipts are assembled with variant B and every other kind with variant A.
    return Reporte::ArmarImpresion(filas, doc.EsRecibo() ? Reporte::VarianteImpresion::B : Reporte::VarianteImpresion::A,
                                   error);
}

bool VistaPreviaDocumento(const DocumentoCapturado &doc, const QString &serie, FilasDocumento &filas,
                          ErrorBD &error)
{
    // The rows are composed first. With no printout hook installed the call still succeeds,
    // leaving the rows in 'filas'.
    if (!ComponerVistaPrevia(doc, serie, filas, error))
        return false;
    const auto &imprimir = doc.EsRecibo() ? Reporte::ImprimeReciboPago : Reporte::ImprimeFactura;
    if (!imprimir)
        return true;
    Reporte::Impresion impresion;
    impresion.serie = serie;
    // The folio shown is read back from the composed header row rather than asked for again.
    impresion.folio =
        filas.Buscar(doc.EsRecibo() ? u"PAGOS_FAC"_s : u"FACTURAS"_s)->Valor(0, u"FOLIO"_s).toInt();
    // Option 2 together with IsPreview asks the printout to show the document instead of printing
    // it.
    impresion.opcion = 2;
    impresion.impuestoPartida = doc.chkImpuestoPartida ? 1 : 0;
    impresion.desglose = doc.chkDesgloceIva ? 1 : 0;
    impresion.IsPreview = true;
    impresion.MustStateOpen = true;
    return imprimir(filas, impresion, error);
}

} // namespace ModFacturacion
