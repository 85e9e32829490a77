#include "ImpuestosPago.h"

#include "DocumentosPago.h"

#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporalesComun.h"

#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"

#include <QDateTime>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace Mod_Helper_Pagos20 {

namespace {

// The receipt captures one payment.
constexpr qint32 PagoUnico = 1;

QString Clave(const QString &texto)
{
    return ObtenerClaveTexto(texto, u"-"_s);
}

// The routines' guard joins the caller's save; by itself it is the save.
bool Abierta(const Transaccion &transaccion, ErrorBD *error)
{
    if (!transaccion.Valida())
        Anotar(error, transaccion.Error());
    return transaccion.Valida();
}

bool Confirmada(Transaccion &transaccion, ErrorBD *error)
{
    if (transaccion.Confirmar())
        return true;
    Anotar(error, transaccion.Error().hay() ? transaccion.Error() : Transaccion::ErrorTerminada());
    return false;
}

// The failure that refuses the save.
bool Rechazar(ErrorBD *error, const QString &motivo)
{
    Anotar(error, ErrorBD::Rechazo(motivo));
    return false;
}

// What a refused cell says: "El documento relacionado 2: ImpPagado no es un número".
QString NoEsNumero(int partida, const QString &columna)
{
    return u"El documento relacionado "_s + QString::number(partida) + u": "_s + columna +
           u" no es un número"_s;
}

std::optional<Decimal> Equivalencia(const QString &celda)
{
    const std::optional<Decimal> valor = Decimal::Interpretar(Clave(celda));
    if (!valor || !(*valor > Decimal()))
        return std::nullopt;
    return valor;
}

// The tables the save writes for the payment, as its statements name them.
const QString TablaPago = u"RECEPCION_PAGOS"_s;
const QString TablaDocumentos = u"PAGOS_DETDR"_s;
const QString TablaImpuestosDocumentos = u"IMPUESTOS_PAGOS_DR"_s;
const QString TablaTotales = u"Totales_pagos"_s;

QString TablaImpuestosPago(bool retenciones)
{
    return retenciones ? u"IMPUESTOS_RETENCIONESP"_s : u"IMPUESTOS_TRASLADOSP"_s;
}

// The composed rows of a table, through the statement of its column list.
bool InsertarFilas(const QString &tabla, const FilasInforme &filas, ErrorBD *error)
{
    if (filas.filas.isEmpty())
        return true;
    Consulta insertar(Sentencias::Insertar(tabla, filas.columnas));
    if (!insertar.EjecutarFilas(filas.filas))
        return insertar.Fallo(error);
    return true;
}

FilasInforme ComponerPago(const QString &serie, qint32 folio, const ReciboCapturado &r)
{
    // The window's date picker holds a day: the payment is dated at noon.
    const QDateTime fechaPago(r.fechaPago, QTime(12, 0));
    return {{u"SERIE"_s,
             u"FOLIO"_s,
             u"VERSION"_s,
             u"FECHAPAGO"_s,
             u"FORMADEPAGOP"_s,
             u"MONEDAP"_s,
             u"TIPOCAMBIOP"_s,
             u"MONTO"_s,
             u"NUMOPERACION"_s,
             u"RFCEMISORCTAORD"_s,
             u"NOMBANEXTORD"_s,
             u"CTAORDENANTE"_s,
             u"RFCEMISORCTABEN"_s,
             u"CTABENEFICIARIO"_s,
             u"TIPOCADPAGO"_s,
             u"CERTPAGO"_s,
             u"CADPAGO"_s,
             u"SELLOPAGO"_s,
             u"TOTALIMPUESTOSTRASLADADOS"_s,
             u"TOTALIMPUESTOSRETENIDOS"_s,
             u"PARTIDA"_s,
             u"CONTROL_RP"_s},
            {{serie,
              folio,
              r.version.trimmed(),
              fechaPago,
              Clave(r.formaDePagoP),
              Clave(r.monedaP),
              ModEstandar::ValorSql(r.tipoCambioP.ConEscala(6)),
              ModEstandar::ValorSql(r.montoP.ConEscala(2)),
              r.numOperacion.trimmed(),
              r.rfcEmisorCtaOrd.trimmed(),
              r.nomBancoOrdExt.trimmed(),
              r.ctaOrdenante.trimmed(),
              r.rfcEmisorCtaBen.trimmed(),
              r.ctaBeneficiario.trimmed(),
              Clave(r.tipoCadPago),
              r.certPago.trimmed(),
              r.cadPago.trimmed(),
              r.selloPago.trimmed(),
              ModEstandar::ValorSql(r.totalImpuestosTrasladados.ConEscala(2)),
              ModEstandar::ValorSql(r.totalImpuestosRetenidos.ConEscala(2)),
              PagoUnico,
              PagoUnico}}};
}

// How a cell of MSFlexGridRecepcion goes into its PAGOS_DETDR column.
enum class Clase {
    Texto,        // as shown
    Entero,       // a whole number
    Importe,      // an amount ("$1,160.00"), kept to the column's cents
    TipoCambio,   // a number, or nothing: a CFDI from outside may come without it
    Equivalencia, // cut at the dash, a number above 0
    Clave         // cut at the dash
};

struct ColumnaDocumento {
    int celda;
    const char *columna;
    const char *titulo; // the grid's caption, for the refusal
    Clase clase;
};

constexpr std::array<ColumnaDocumento, 12> ColumnasDocumento = {{
    {ColDR::IdDocumento, "IDDOCUMENTO", "IdDocumento", Clase::Texto},
    {ColDR::Serie, "SERIEF", "Serie", Clase::Texto},
    {ColDR::Folio, "FOLIOF", "Folio", Clase::Entero},
    {ColDR::Moneda, "MONEDADR", "MonedaDR", Clase::Texto},
    {ColDR::TipoCambio, "TIPOCAMBIODR", "TCambioDR", Clase::TipoCambio},
    {ColDR::MetodoPago, "METODOPAGODR", "MetodoPagoDR", Clase::Texto},
    {ColDR::Parcialidad, "NUMPARCIALIDAD", "Parcialidad", Clase::Entero},
    {ColDR::SaldoAnterior, "IMPSALDOANT", "ImpSaldoAnt", Clase::Importe},
    {ColDR::Pagado, "IMPPAGADO", "ImpPagado", Clase::Importe},
    {ColDR::SaldoInsoluto, "IMPSALDOINSOLUTO", "ImpSaldoInsoluto", Clase::Importe},
    {ColDR::Equivalencia, "EQUIVALENCIA_DR", "EquivalenciaDR", Clase::Equivalencia},
    {ColDR::ObjetoImp, "OBJETO_IMP_DR", "ObjetoImpDR", Clase::Clave},
}};

// The value of one cell; nullopt, with the reason, when it is not what its
// column holds.
std::optional<QVariant> ValorCelda(const ColumnaDocumento &c, const QString &texto, int partida,
                                   ErrorBD *error)
{
    const auto rechazo = [&](const QString &motivo) -> std::optional<QVariant> {
        Rechazar(error, motivo);
        return std::nullopt;
    };
    const QString titulo = QString::fromLatin1(c.titulo);
    switch (c.clase) {
    case Clase::Texto:
        return QVariant(texto);
    case Clase::Clave:
        return QVariant(Clave(texto));
    case Clase::Entero: {
        bool ok = false;
        const qint32 valor = texto.trimmed().toInt(&ok);
        return ok ? std::optional<QVariant>(valor) : rechazo(NoEsNumero(partida, titulo));
    }
    case Clase::Equivalencia: {
        const std::optional<Decimal> valor = Equivalencia(texto);
        return valor ? std::optional<QVariant>(ModEstandar::ValorSql(valor->ConEscala(6)))
                     : rechazo(MensajeEquivalenciaDR(partida));
    }
    case Clase::TipoCambio:
    case Clase::Importe:
        if (c.clase == Clase::TipoCambio && texto.trimmed().isEmpty())
            return QVariant();
        const std::optional<Decimal> valor = Decimal::Interpretar(texto);
        if (!valor)
            return rechazo(NoEsNumero(partida, titulo));
        return ModEstandar::ValorSql(valor->ConEscala(c.clase == Clase::Importe ? 2 : 6));
    }
    return rechazo(NoEsNumero(partida, titulo));
}

bool ComponerDocumentos(const QString &serie, qint32 folio, const QList<QStringList> &documentos,
                        FilasInforme &salida, ErrorBD *error)
{
    QList<QVariantList> filas;
    for (int r = 1; r <= documentos.size(); ++r) {
        const QStringList &celdas = documentos.at(r - 1);
        QVariantList fila{serie, folio, r, PagoUnico};
        for (const ColumnaDocumento &c : ColumnasDocumento) {
            const std::optional<QVariant> valor =
                ValorCelda(c, c.celda < celdas.size() ? celdas.at(c.celda) : QString(), r, error);
            if (!valor)
                return false;
            // The provider takes no unpaid balance but the previous one
            // less what was paid, whatever the row was left showing.
            if (c.celda == ColDR::SaldoInsoluto)
                fila << ModEstandar::ValorSql(SaldoInsoluto(Decimal::Leer(celdas.value(ColDR::SaldoAnterior)),
                                                            Decimal::Leer(celdas.value(ColDR::Pagado))));
            else
                fila << *valor;
        }
        filas.append(fila);
    }
    QStringList columnas{u"SERIE"_s, u"FOLIO"_s, u"PARTIDA"_s, u"CONTROL_RP"_s};
    for (const ColumnaDocumento &c : ColumnasDocumento)
        columnas << QString::fromLatin1(c.columna);
    salida = {columnas, filas};
    return true;
}

// The capture's taxes of the payment, each under its catalog key: a
// temporary row may name the tax by key or by description. Only the taxes
// of documents the CFDI writes them for are kept: the capture holds those
// an invoice brought to a document later marked not subject to tax, which
// the receipt neither seals nor may print.
bool ComponerImpuestosDocumentos(const QString &serie, qint32 folio, qint32 folioTemp,
                                 const QList<QStringList> &documentos, FilasInforme &salida, ErrorBD *error)
{
    using ModMSFlexGrid::ImpuestosInterno::LeerSeis;
    Consulta captura(u"SELECT TIPO_IMPUESTO, BASE, IMPUESTO, "_s +
                     ModMSFlexGrid::ImpuestosInterno::ClaveCatalogoImpuestoSql(u"IMPUESTO"_s) +
                     u" AS CLAVE, TIPO_FACTOR, TASA_OCUOTA, IMPORTE, PARTIDA_DR, PARTIDA_IMPUESTO "
                     u"FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL_RP = ? "
                     u"ORDER BY PARTIDA_DR ASC, PARTIDA_IMPUESTO ASC"_s);
    captura.Reutilizable().NumerosExactos() << folioTemp << ModEstandar::UsuarioSesion << PagoUnico;
    if (!captura.Ejecutar())
        return captura.Fallo(error);
    const auto numeroONulo = [&captura](const QString &columna) {
        const QVariant valor = captura.Valor(columna);
        return valor.isNull() ? QVariant() : ModEstandar::ValorSql(LeerSeis(captura, columna));
    };
    QList<QVariantList> filas;
    while (captura.Siguiente()) {
        // A tax of no document goes on, for the payment's taxes to refuse.
        const int partida = captura.Valor(u"PARTIDA_DR"_s).toInt();
        if (partida >= 1 && partida <= documentos.size() &&
            !DesglosaImpuestos(documentos.at(partida - 1).value(ColDR::ObjetoImp)))
            continue;
        // A tax without its key would leave the CFDI without it.
        if (captura.Valor(u"CLAVE"_s).isNull())
            return Rechazar(error, u"El impuesto \""_s + captura.Valor(u"IMPUESTO"_s).toString() +
                                       u"\" del documento relacionado "_s +
                                       captura.Valor(u"PARTIDA_DR"_s).toString() +
                                       u" no está en el catálogo de impuestos"_s);
        filas.append({serie, folio, captura.Valor(u"TIPO_IMPUESTO"_s), numeroONulo(u"BASE"_s),
                      captura.Valor(u"CLAVE"_s), captura.Valor(u"TIPO_FACTOR"_s),
                      numeroONulo(u"TASA_OCUOTA"_s), numeroONulo(u"IMPORTE"_s), PagoUnico,
                      captura.Valor(u"PARTIDA_DR"_s), captura.Valor(u"PARTIDA_IMPUESTO"_s)});
    }
    salida = {{u"SERIE"_s, u"FOLIO"_s, u"TIPO_IMPUESTO"_s, u"BASE"_s, u"IMPUESTO"_s, u"TIPO_FACTOR"_s,
               u"TASA_OCUOTA"_s, u"IMPORTE"_s, u"CONTROL_RP"_s, u"PARTIDA_DR"_s, u"PARTIDA_IMPUESTO"_s},
              filas};
    return true;
}

FilasInforme ComponerTotales(const QString &serie, qint32 folio, const TotalesPagos &totales)
{
    QVariantList valores{serie, folio};
    for (const Decimal &total : totales.EnOrden())
        valores << ModEstandar::ValorSql(total.ConEscala(2));
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    valores << u"A"_s << ModEstandar::UsuarioSesion << Dialecto::De(db).HoraServidor(db)
            << ModEstandar::NombreEquipo;
    return {{u"Serie"_s, u"Folio"_s, u"Total_retenciones_iva"_s, u"Total_retenciones_isr"_s,
             u"Total_retenciones_ieps"_s, u"Total_traslado_base_iva16"_s, u"Total_traslado_iva16"_s,
             u"Total_traslado_base_iva8"_s, u"Total_traslado_iva8"_s, u"Total_traslado_base_iva0"_s,
             u"Total_traslado_iva0"_s, u"Total_traslado_base_iva_exento"_s, u"Monto_total_pagos"_s, u"Que"_s,
             u"Quien"_s, u"Cuando"_s, u"Donde"_s},
            {valores}};
}

// The rows of the four tables GuardaRenglonesPago writes. Every cell and
// tax is checked before the first row is written.
bool ComponerRenglones(const QString &serie, qint32 folio, const ReciboCapturado &recibo,
                       FilasDocumento &filas, ErrorBD *error)
{
    filas.Tabla(TablaPago) = ComponerPago(serie, folio, recibo);
    if (!ComponerDocumentos(serie, folio, recibo.documentos, filas.Tabla(TablaDocumentos), error) ||
        !ComponerImpuestosDocumentos(serie, folio, recibo.folioTemp, recibo.documentos,
                                     filas.Tabla(TablaImpuestosDocumentos), error))
        return false;
    filas.Tabla(TablaTotales) = ComponerTotales(serie, folio, recibo.totales);
    return true;
}

// One tax of the payment: the related documents' transfers of one key,
// factor and rate, or their withholdings of one key whatever the factor and
// rate (RetencionP has no others), in the payment's currency.
struct GrupoImpuesto {
    QString impuesto, factor;
    std::optional<Decimal> tasa;
    Decimal base, importe;
};

bool MismoGrupo(const GrupoImpuesto &a, const GrupoImpuesto &b, bool retenciones)
{
    if (!MismoTextoImpuesto(a.impuesto, b.impuesto))
        return false;
    return retenciones || (MismoTextoImpuesto(a.factor, b.factor) && a.tasa == b.tasa);
}

bool Antes(const GrupoImpuesto &a, const GrupoImpuesto &b)
{
    if (!MismoTextoImpuesto(a.impuesto, b.impuesto))
        return a.impuesto.compare(b.impuesto, Qt::CaseInsensitive) < 0;
    if (!MismoTextoImpuesto(a.factor, b.factor))
        return a.factor.compare(b.factor, Qt::CaseInsensitive) < 0;
    return a.tasa < b.tasa;
}

// What the payment's taxes read of each related document's tax: the tax's
// row with its document's equivalence and ObjetoImpDR, in the documents'
// order.
const QStringList ColumnasImpuestoDR = {u"TIPO_IMPUESTO"_s, u"BASE"_s,         u"IMPUESTO"_s,
                                        u"TIPO_FACTOR"_s,   u"TASA_OCUOTA"_s,  u"IMPORTE"_s,
                                        u"PARTIDA_DR"_s,    u"EQUIVALENCIA"_s, u"OBJETO_IMP_DR"_s};

// The payment's taxes of one kind (IMPUESTOS_TRASLADOSP, or
// IMPUESTOS_RETENCIONESP when 'retenciones') from its related documents'
// taxes, whether read back from the save or composed for a preview.
bool ComponerImpuestosPago(const QString &serie, qint32 folio, qint32 controlRP, bool retenciones,
                           const FilasInforme &impuestos, FilasInforme &salida, ErrorBD *error)
{
    const auto seis = [&impuestos](int fila, const QString &columna) {
        return ModEstandar::LeerImporte(impuestos.Valor(fila, columna), 6);
    };
    const QString tipo = retenciones ? u"Retencion"_s : u"Traslado"_s;
    QList<GrupoImpuesto> grupos;
    for (int i = 0; i < impuestos.filas.size(); ++i) {
        if (!MismoTextoImpuesto(impuestos.Valor(i, u"TIPO_IMPUESTO"_s).toString(), tipo))
            continue;
        const Decimal equivalencia = seis(i, u"EQUIVALENCIA"_s);
        if (impuestos.Valor(i, u"EQUIVALENCIA"_s).isNull() || !(equivalencia > Decimal()))
            return Rechazar(error, MensajeEquivalenciaDR(impuestos.Valor(i, u"PARTIDA_DR"_s).toInt()));
        // A document the CFDI writes without its taxes lends none to the payment.
        if (!DesglosaImpuestos(impuestos.Valor(i, u"OBJETO_IMP_DR"_s).toString()))
            continue;
        GrupoImpuesto renglon;
        renglon.impuesto = impuestos.Valor(i, u"IMPUESTO"_s).toString();
        renglon.factor = impuestos.Valor(i, u"TIPO_FACTOR"_s).toString();
        if (!impuestos.Valor(i, u"TASA_OCUOTA"_s).isNull())
            renglon.tasa = seis(i, u"TASA_OCUOTA"_s);
        renglon.base = EnMonedaDelPago(seis(i, u"BASE"_s), equivalencia);
        renglon.importe = EnMonedaDelPago(seis(i, u"IMPORTE"_s), equivalencia);
        const auto grupo = std::find_if(grupos.begin(), grupos.end(), [&](const GrupoImpuesto &g) {
            return MismoGrupo(g, renglon, retenciones);
        });
        if (grupo == grupos.end()) {
            grupos.append(renglon);
        } else {
            grupo->base += renglon.base;
            grupo->importe += renglon.importe;
        }
    }
    std::stable_sort(grupos.begin(), grupos.end(), Antes);

    salida = {};
    salida.columnas = retenciones ? QStringList{u"SERIE"_s,   u"FOLIO"_s,     u"PARTIDA_RP"_s,
                                                u"PARTIDA"_s, u"IMPUESTOP"_s, u"IMPORTEP"_s}
                                  : QStringList{u"SERIE"_s,     u"FOLIO"_s,       u"PARTIDA_RP"_s,
                                                u"PARTIDA"_s,   u"BASEP"_s,       u"TIPOFACTORP"_s,
                                                u"IMPUESTOP"_s, u"TASAOCUOTAP"_s, u"IMPORTEP"_s};
    qint32 partida = 0;
    for (const GrupoImpuesto &g : std::as_const(grupos)) {
        const QVariant importe = ModEstandar::ValorSql(g.importe.ConEscala(6));
        if (retenciones)
            salida.filas.append({serie, folio, controlRP, ++partida, g.impuesto, importe});
        else
            salida.filas.append({serie, folio, controlRP, ++partida,
                                 ModEstandar::ValorSql(g.base.ConEscala(6)), g.factor, g.impuesto,
                                 g.tasa ? ModEstandar::ValorSql(g.tasa->ConEscala(6)) : QVariant(), importe});
    }
    return true;
}

// The composed related documents' taxes of payment controlRP, each with the
// least equivalence and the least ObjetoImpDR of its composed document rows,
// as GuardaImpuestosPago reads the saved ones back. They are already in the
// order it reads them.
FilasInforme ImpuestosDeDocumentos(const FilasInforme &impuestos, const FilasInforme &documentos,
                                   qint32 controlRP)
{
    FilasInforme leidos{ColumnasImpuestoDR, {}};
    for (int i = 0; i < impuestos.filas.size(); ++i) {
        if (impuestos.Valor(i, u"CONTROL_RP"_s).toLongLong() != controlRP)
            continue;
        std::optional<Decimal> menor;
        std::optional<QString> objeto;
        for (int d = 0; d < documentos.filas.size(); ++d) {
            if (documentos.Valor(d, u"CONTROL_RP"_s).toLongLong() != controlRP ||
                documentos.Valor(d, u"PARTIDA"_s).toLongLong() !=
                    impuestos.Valor(i, u"PARTIDA_DR"_s).toLongLong())
                continue;
            const QVariant clave = documentos.Valor(d, u"OBJETO_IMP_DR"_s);
            if (!clave.isNull() && (!objeto || clave.toString() < *objeto))
                objeto = clave.toString();
            const QVariant valor = documentos.Valor(d, u"EQUIVALENCIA_DR"_s);
            if (valor.isNull())
                continue;
            const Decimal equivalencia = ModEstandar::LeerImporte(valor, 6);
            if (!menor || equivalencia < *menor)
                menor = equivalencia;
        }
        QVariantList fila;
        for (const QString &columna : ColumnasImpuestoDR) {
            if (columna == u"EQUIVALENCIA")
                fila << (menor ? ModEstandar::ValorSql(*menor) : QVariant());
            else if (columna == u"OBJETO_IMP_DR")
                fila << (objeto ? QVariant(*objeto) : QVariant());
            else
                fila << impuestos.Valor(i, columna);
        }
        leidos.filas.append(fila);
    }
    return leidos;
}

} // namespace

QList<QStringList> DocumentosRecepcion(const QTableWidget *grid, int partidas)
{
    QList<QStringList> documentos;
    for (int r = 1; r <= partidas; ++r) {
        QStringList celdas;
        for (int c = 0; c < int(ColumnasDocumento.size()); ++c)
            celdas << ModMSFlexGrid::Celda(grid, r, c);
        documentos.append(celdas);
    }
    return documentos;
}

QString MensajeEquivalenciaDR(int partida)
{
    return u"La EquivalenciaDR del documento relacionado "_s + QString::number(partida) + u" no es válida"_s;
}

QString ValidarEquivalenciasDR(const QList<QStringList> &documentos)
{
    for (int r = 1; r <= documentos.size(); ++r) {
        const QStringList &celdas = documentos.at(r - 1);
        if (!Equivalencia(celdas.value(ColDR::Equivalencia)))
            return MensajeEquivalenciaDR(r);
    }
    return {};
}

bool GuardaRenglonesPago(const QString &serie, qint32 folio, const ReciboCapturado &recibo, ErrorBD *error)
{
    Transaccion transaccion;
    if (!Abierta(transaccion, error))
        return false;
    FilasDocumento filas;
    if (!ComponerRenglones(serie, folio, recibo, filas, error))
        return false;
    for (const QString &tabla : {TablaPago, TablaDocumentos, TablaImpuestosDocumentos, TablaTotales})
        if (!InsertarFilas(tabla, filas.Tabla(tabla), error))
            return false;
    return Confirmada(transaccion, error);
}

bool GuardaImpuestosPago(const QString &serie, qint32 folio, qint32 controlRP, bool retenciones,
                         ErrorBD *error)
{
    Transaccion transaccion;
    if (!Abierta(transaccion, error))
        return false;
    // One equivalence and one ObjetoImpDR per tax row, even if a document's
    // row were stored twice. The columns are those of ColumnasImpuestoDR, in
    // its order.
    const QString documento = u"FROM PAGOS_DETDR D WHERE D.SERIE = I.SERIE AND D.FOLIO = I.FOLIO "
                              u"AND D.CONTROL_RP = I.CONTROL_RP AND D.PARTIDA = I.PARTIDA_DR)"_s;
    Consulta impuestos(
        u"SELECT I.TIPO_IMPUESTO, I.BASE, I.IMPUESTO, I.TIPO_FACTOR, I.TASA_OCUOTA, I.IMPORTE, "
        u"I.PARTIDA_DR, (SELECT MIN(D.EQUIVALENCIA_DR) "_s +
        documento + u" AS EQUIVALENCIA, (SELECT MIN(D.OBJETO_IMP_DR) "_s + documento +
        u" AS OBJETO_IMP_DR FROM IMPUESTOS_PAGOS_DR I WHERE I.SERIE = ? AND I.FOLIO = ? "
        u"AND I.CONTROL_RP = ? ORDER BY I.PARTIDA_DR, I.PARTIDA_IMPUESTO"_s);
    impuestos.Reutilizable().NumerosExactos() << serie << folio << controlRP;
    if (!impuestos.Ejecutar())
        return impuestos.Fallo(error);
    FilasInforme leidos{ColumnasImpuestoDR, {}};
    while (impuestos.Siguiente()) {
        QVariantList fila;
        for (int c = 0; c < ColumnasImpuestoDR.size(); ++c)
            fila << impuestos.Valor(c);
        leidos.filas.append(fila);
    }
    FilasInforme filas;
    if (!ComponerImpuestosPago(serie, folio, controlRP, retenciones, leidos, filas, error) ||
        !InsertarFilas(TablaImpuestosPago(retenciones), filas, error))
        return false;
    return Confirmada(transaccion, error);
}

bool ComponerRenglonesPago(const QString &serie, qint32 folio, const ReciboCapturado &recibo,
                           FilasDocumento &filas, ErrorBD *error)
{
    FilasDocumento compuestas;
    if (!ComponerRenglones(serie, folio, recibo, compuestas, error))
        return false;
    const FilasInforme impuestos = ImpuestosDeDocumentos(compuestas.Tabla(TablaImpuestosDocumentos),
                                                         compuestas.Tabla(TablaDocumentos), PagoUnico);
    for (const bool retenciones : {false, true})
        if (!ComponerImpuestosPago(serie, folio, PagoUnico, retenciones, impuestos,
                                   compuestas.Tabla(TablaImpuestosPago(retenciones)), error))
            return false;
    for (auto tabla = compuestas.tablas.cbegin(); tabla != compuestas.tablas.cend(); ++tabla)
        filas.tablas.insert(tabla.key(), tabla.value());
    return true;
}

} // namespace Mod_Helper_Pagos20
