/*
 * Saves or previews a credit note, starting in both cases from ComoSeGuardaNota's copy of the
 * capture. Generation first runs its preconditions outside any transaction. Inside one transaction
 * it then takes the folio, checks the quantities, writes the rows that ComponerNotaCredito
 * composes, moves the stock and seals. Only after the commit does it stamp and print, and those
 * errors are kept apart in errorDespues. A preview composes the same rows with the next folio and
 * empty electronic values, then hands them to the note printout.
 */
#include "GuardadoNotaCredito.h"

#include "ValidacionNotaCredito.h"

#include "sales/invoice/FolioDocumento.h"
#include "sales/invoice/MovimientosFactura.h"
#include "sales/invoice/ValoresGuardado.h"

#include "company/DatosSucursal.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "doclines/ImpuestosTemporales.h"
#include "output/ConsultaImpresion.h"
#include "output/Reporte.h"
#include "satcatalogs/Mod_Tablas_Catalogos_40Combos.h"

using namespace Qt::StringLiterals;

namespace ModNotasCredito {

namespace {

const QString NotaDeCredito = u"Nota de Crédito"_s;
const QString Encabezado = u"NOTASCRED"_s;
const QString Detalle = u"DETNCRED"_s;

// Sets one column to the same value in every row. When the table lacks that column, nothing
// changes.
void Poner(FilasInforme &tabla, const QString &columna, const QVariant &valor)
{
    const int i = tabla.Indice(columna);
    if (i < 0)
        return;
    for (QVariantList &fila : tabla.filas)
        fila[i] = valor;
}

// Removes both the column name and its cell from each row, so the columns and rows stay aligned
// for the insert.
void Quitar(FilasInforme &tabla, const QString &columna)
{
    const int i = tabla.Indice(columna);
    if (i < 0)
        return;
    tabla.columnas.removeAt(i);
    for (QVariantList &fila : tabla.filas)
        fila.removeAt(i);
}

// An absent or empty table counts as success, so a document with no related CFDI writes nothing
// there. A single reusable statement inserts every row.
bool Escribir(const QString &tabla, const FilasInforme *filas, ErrorBD &error)
{
    if (!filas || filas->filas.isEmpty())
        return true;
    Consulta insertar(Sentencias::Insertar(tabla, filas->columnas));
    insertar.Reutilizable();
    return insertar.EjecutarFilas(filas->filas) || insertar.Fallo(&error);
}

// The time comes from the database server, read through the dialect of the main connection.
QDateTime HoraServidor()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    return Dialecto::De(db).HoraServidor(db);
}

// What must hold before the save begins, so that no message waits inside
// its locks.
bool AntesDeEmpezar(const QString &serie, ResultadoNota &r)
{
    // An empty optional means the lookup failed and r.error holds the failure. A false value means
    // no certificate is loaded, which is reported as a message.
    const std::optional<bool> certificado = ModFacturacion::CertificadoCargado(&r.error);
    if (!certificado)
        return false;
    if (!*certificado) {
        r.mensaje = ModFacturacion::MensajeSinCertificado;
        return false;
    }
    // A non-empty text from the series check is the reason the series is refused.
    const std::optional<QString> serieAjena =
        DatosSucursal::RevisarSerieDocumento(u"SERIENOTACREDITO"_s, serie, &r.error);
    if (!serieAjena)
        return false;
    if (!serieAjena->isEmpty()) {
        r.mensaje = *serieAjena;
        return false;
    }
    // Success needs both no error and no message from the concept check.
    r.mensaje = ModFacturacion::RevisarConceptoMovimiento(&r.error);
    return !r.error.hay() && r.mensaje.isEmpty();
}

// Inside the transaction, in the lock order every save keeps.
bool Escribir(const DocumentoCapturado &doc, const Decimal &saldo, const QString &serie,
              bool crearExistencias, ResultadoNota &r, ComprobanteCfdi40::Lectura &arbol)
{
    ErrorBD &error = r.error;
    // A folio of zero or less means no folio was taken.
    r.folio = ModFacturacion::TraeFolio(r.tabla, serie, &error);
    if (r.folio <= 0)
        return false;
    // Under the note table's lock: two workstations crediting the same
    // invoice take their turns, and the second sees what the first returned.
    const QString exceso = ExcesoSobreFactura(doc, &error);
    if (error.hay())
        return false;
    if (!exceso.isEmpty()) {
        r.mensaje = exceso;
        r.icono = Mensajes::Icono::Ninguno;
        return false;
    }
    // The customer's row comes before the concept's, in every save.
    if (doc.IdClienteSeleccionado > 0 &&
        !Mod_Tablas_Catalogos_40::GuardarRegimenFiscalCliente(
            doc.IdClienteSeleccionado,
            Mod_Helper_Pagos20::ObtenerClaveTexto(doc.txtRegimenFiscalReceptor, u" "_s), &error))
        return false;

    // The note's date is set four minutes before the server time. For example, a server time of
    // 12:00:00 gives a date of 11:56:00 and an audit time of 12:00:00.
    const QDateTime ahora = HoraServidor();
    FilasDocumento filas;
    ComponerNotaCredito(doc, saldo, serie, r.folio, ahora.addSecs(-4 * 60), ahora, filas);
    // The order is header, lines, taxes copied from the temporary rows under this series and
    // folio, then related CFDI. The first failure ends the chain with the error set.
    if (!Escribir(r.tabla, filas.Buscar(r.tabla), error) ||
        !Escribir(r.tablaDetalle, filas.Buscar(r.tablaDetalle), error) ||
        !ModMSFlexGrid::GuardarImpuestosDocumento(doc.FolioTempFactura, serie, r.folio, &error) ||
        !Escribir(u"COMP_RELACIONADOS"_s, filas.Buscar(u"COMP_RELACIONADOS"_s), error))
        return false;
    // The goods of every line leave the warehouse under "FAC-", as the
    // company's notes always moved them.
    if (!ModFacturacion::GuardarMovimientoFactura(doc, serie, r.folio, &error, crearExistencias))
        return false;
    // The original string and the seal are built last, still inside the transaction. They fill
    // 'arbol', which the stamp uses after the commit.
    return ModFacturacion::GenerarCadenaYSello(r.tabla, serie, r.folio, arbol, error);
}

Reporte::Impresion Impresion(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                             bool vistaPrevia)
{
    // opcion and tipoNota are both fixed at 1. In a preview the printout is also asked to stay
    // open.
    Reporte::Impresion impresion;
    impresion.serie = serie;
    impresion.folio = folio;
    impresion.opcion = 1;
    impresion.tipoNota = 1;
    impresion.impuestoPartida = doc.chkImpuestoPartida ? 1 : 0;
    impresion.desglose = doc.chkDesgloceIva ? 1 : 0;
    impresion.version = u"4.0"_s;
    impresion.IsPreview = vistaPrevia;
    impresion.MustStateOpen = vistaPrevia;
    return impresion;
}

// After the commit: the stamp and the printout; neither undoes the save.
void TimbrarEImprimir(const DocumentoCapturado &doc, const QString &serie, ResultadoNota &r,
                      ComprobanteCfdi40::Lectura &arbol)
{
    // The stamp writes into errorDespues, so the caller can still see that the save stood. A stamp
    // error or a missing print hook skips the printout.
    r.timbrado =
        ModFacturacion::TimbrarDocumento(r.tabla, doc.cmbSucursal, serie, r.folio, &arbol, r.errorDespues);
    if (r.errorDespues.hay() || !Reporte::TraeConsultaImpresion || !Reporte::ImprimeNotaCredito)
        return;
    // Read after the stamp, so the printout carries it.
    if (!Reporte::TraeConsultaImpresion(serie, r.folio, r.tabla, r.tablaDetalle, r.consultaImpresion,
                                        r.errorDespues))
        return;
    Reporte::ImprimeNotaCredito(r.consultaImpresion, Impresion(doc, serie, r.folio, false), r.errorDespues);
}

ResultadoNota Generar(const DocumentoCapturado &capturado, const QString &serie, bool crearExistencias)
{
    ResultadoNota r;
    r.tabla = Encabezado;
    r.tablaDetalle = Detalle;
    Decimal saldo;
    // The checks and the writes use the adjusted copy, while saldo keeps the total from before any
    // zeroing.
    const DocumentoCapturado doc = ComoSeGuardaNota(capturado, &saldo);
    if (!AntesDeEmpezar(serie, r))
        return r;

    ComprobanteCfdi40::Lectura arbol;
    {
        // The braces scope the transaction, so it is finished before the stamp begins.
        Transaccion transaccion;
        if (!transaccion.Valida()) {
            r.error = transaccion.Error();
            return r;
        }
        if (!Escribir(doc, saldo, serie, crearExistencias, r, arbol) || !transaccion.Confirmar()) {
            // A failure with neither an error nor a message, such as a failed commit, takes the
            // transaction's error or the generic terminated one. The caller therefore always has
            // something to show.
            if (!r.error.hay() && r.mensaje.isEmpty())
                r.error = transaccion.Error().hay() ? transaccion.Error() : Transaccion::ErrorTerminada();
            // general marks errors with no database class, which MostrarFallo sends to the general
            // box. The folio is cleared because the note was rolled back.
            r.general = r.error.hay() && r.error.clase == ErrorBD::Clase::Ninguna;
            r.folio = 0;
            return r;
        }
    }
    // From here on the note stands, and later failures only set errorDespues.
    r.guardado = true;
    TimbrarEImprimir(doc, serie, r, arbol);
    return r;
}

} // namespace

DocumentoCapturado ComoSeGuardaNota(DocumentoCapturado doc, Decimal *saldo)
{
    // The capture arrives by value, so these changes never reach the caller's copy.
    doc.cmbDocumento = NotaDeCredito;
    doc.DocumentoDeTickets = false;
    doc.FacturaGlobal = 0;
    *saldo = doc.tdbTotal;
    const QString comprobante = doc.txtTipoDeComprobante;
    if (comprobante == u"P - Pago"_s || comprobante == u"T - Traslado"_s)
        for (Decimal *importe : {&doc.tdbSubtotal, &doc.tdbDescuento, &doc.TDBTotalImpuestosTraslados,
                                 &doc.TDBTotalImpuestosRetenidos, &doc.tdbTotal})
            *importe = Decimal();
    return doc;
}

void ComponerNotaCredito(const DocumentoCapturado &doc, const Decimal &saldo, const QString &serie,
                         qint32 folio, const QDateTime &fecha, const QDateTime &ahora, FilasDocumento &filas)
{
    ModFacturacion::ComponerDocumento(doc, serie, folio, fecha, ahora, true, filas);
    FilasInforme &encabezado = filas.Tabla(Encabezado);
    // Both a series and a positive folio are needed. For example, series "A" with folio 0 stores
    // an empty previous series and folio 0.
    const bool conFactura = !doc.cmbSerie.isEmpty() && doc.TDBNFolioFac > 0;
    Poner(encabezado, u"SERIEANTERIOR"_s, conFactura ? doc.cmbSerie : QString());
    Poner(encabezado, u"FOLIOANTERIOR"_s, conFactura ? doc.TDBNFolioFac : qint64(0));
    Poner(encabezado, u"SALDO"_s, ModFacturacion::DineroSql(saldo));
    // A note is never delivered from the warehouse in parts.
    Quitar(encabezado, u"SURTIDO"_s);
}

bool ComponerVistaPreviaNota(const DocumentoCapturado &capturado, const QString &serie, FilasDocumento &filas,
                             ErrorBD &error)
{
    Decimal saldo;
    const DocumentoCapturado doc = ComoSeGuardaNota(capturado, &saldo);
    // The folio is read but not taken, so nothing is reserved for this preview.
    const qint32 folio = ModFacturacion::SiguienteFolio(Encabezado, serie, &error);
    if (folio <= 0)
        return false;
    const QDateTime ahora = HoraServidor();
    ComponerNotaCredito(doc, saldo, serie, folio, ahora.addSecs(-4 * 60), ahora, filas);
    // The taxes come from the capture's temporary rows, tagged with this series and folio, because
    // nothing has been written yet.
    FilasInforme &impuestos = filas.Tabla(u"IMPUESTOS"_s);
    impuestos.columnas = ModMSFlexGrid::ColumnasImpuestosDocumento();
    if (!ModMSFlexGrid::LeerImpuestosDocumento(doc.FolioTempFactura, serie, folio, impuestos.filas, &error))
        return false;
    // Neither sealed nor stamped: the electronic values are empty.
    FilasInforme &electronica = filas.Tabla(u"DATOSELECTRONICA"_s);
    electronica.columnas = {u"SERIE"_s,         u"FOLIO"_s,       u"CADENAORIG"_s,
                            u"SELLO"_s,         u"CERTIFICADO"_s, u"UUID"_s,
                            u"FECHATIMBRADO"_s, u"SELLOSAT"_s,    u"CERTIFICADOSAT"_s};
    electronica.filas = {
        {serie, folio, QString(), QString(), QString(), QString(), QString(), QString(), QString()}};
    return Reporte::ArmarImpresion(filas, Reporte::VarianteImpresion::A, error);
}

ResultadoNota GuardarNotaCredito(const DocumentoCapturado &doc, qint16 modo, const QString &serie,
                                 bool crearExistencias)
{
    // Any mode other than ModoGenerar is handled as a preview.
    if (modo == ModoGenerar)
        return Generar(doc, serie, crearExistencias);
    ResultadoNota r;
    r.tabla = Encabezado;
    r.tablaDetalle = Detalle;
    if (!ComponerVistaPreviaNota(doc, serie, r.consultaImpresion, r.error))
        return r;
    // The folio shown is read back from the first row of the composed header.
    r.folio = r.consultaImpresion.Buscar(Encabezado)->Valor(0, u"FOLIO"_s).toInt();
    // Without a print hook the rows stay in consultaImpresion and are not shown.
    if (Reporte::ImprimeNotaCredito)
        Reporte::ImprimeNotaCredito(r.consultaImpresion, Impresion(doc, serie, r.folio, true), r.error);
    return r;
}

} // namespace ModNotasCredito
