/*
 * Builds the database state the document-browser tests share and records what the browsers' hooks
 * are asked to do. Preparar sets fixed invoice and note states on top of FabricaCancelacion's
 * data, and NotasAnteriores adds branch S2 notes with output folders. Grabar swaps
 * FrmGridDocumentos's static hooks for lambdas that append to a caller-owned list.
 * Escenario::Iniciar chains these, and Terminar must run before the Escenario goes, so the hooks
 * are nulled while 'llamadas' and 'respuesta' still exist. The remaining helpers read a browser's
 * grid and drive its search and selection.
 */
#include "DatosNavegadores.h"

#include "FabricaCancelacion.h"
#include "VentanasPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Geometria.h"
#include "doclines/GridDocumento.h"
#include "output/Reporte.h"
#include "sales/browsers/FrmGridDocumentos.h"
#include "sales/browsers/RegistroConsultaDocumentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace DatosNavegadores {

bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    // Each step runs only if the one before succeeded, so the first failing statement makes the
    // call false and skips the rest. UUIDs and codes of A-127..A-130 are cleared first so the
    // later updates start from a known state; the concatenation gives A-127 and A-128 the UUIDs
    // 'U-127' and 'U-128'.
    return FabricaCancelacion::Preparar(base, motor, salida) &&
           Ejecutar(u"UPDATE USUARIOS SET PFACTURA = 1"_s) &&
           Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = NULL, CODIGOCANCELACION = NULL "
                    u"WHERE SERIE = 'A' AND FOLIO BETWEEN 127 AND 130"_s) &&
           Ejecutar(
               u"UPDATE DATOSELECTRONICA SET UUID = 'U-' || FOLIO WHERE SERIE = 'A' AND FOLIO IN (127, 128)"_s) &&
           Ejecutar(
               u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211' WHERE SERIE = 'A' AND FOLIO = 128"_s) &&
           Ejecutar(
               u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '201' WHERE SERIE = 'A' AND FOLIO = 126"_s) &&
           Ejecutar(u"UPDATE FACTURAS SET CANCELADA = NULL WHERE SERIE = 'A' AND FOLIO = 129"_s) &&
           Ejecutar(u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, CANCELADA, NOMBRE) "
                    u"VALUES ('S1', 'NC', 1, 0, 'NOTA')"_s) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION) "
                    u"VALUES ('NC', 1, 'U-NC1', '214')"_s);
}

bool NotasAnteriores(const QTemporaryDir &salida)
{
    const QDir dir(salida.path());
    // The folders are created before any row points at them; mkpath also returns true when the
    // folder already exists.
    if (!dir.mkpath(u"cargo"_s) || !dir.mkpath(u"descuento"_s))
        return false;
    // Inserts one S2 note with a fixed name and address. The table name is pasted into the text,
    // while series, folio and cancelled flag are bound.
    const auto nota = [](const char *tabla, const char *serie, int folio, int cancelada) {
        return Ejecutar(u"INSERT INTO "_s + QLatin1String(tabla) +
                            u" (SUCURSAL, SERIE, FOLIO, CANCELADA, NOMBRE, CORREO) "
                            u"VALUES ('S2', ?, ?, ?, 'CLIENTE DE NOTA', 'nota@example.com')"_s,
                        {QLatin1String(serie), folio, cancelada});
    };
    // The S2 paths are stored with a trailing '/'. DS-2 gets an empty UUID rather than NULL.
    return Ejecutar(u"UPDATE SUCURSALES SET SERIENOTACARGO = 'ND', SERIENOTADESCUENTO = 'DS', RUTANCA = ?, "
                    u"RUTANDC = ? WHERE SUCURSAL = 'S2'"_s,
                    {dir.filePath(u"cargo/"_s), dir.filePath(u"descuento/"_s)}) &&
           nota("NOTASCARGO", "ND", 1, 0) && nota("NOTASCARGO", "ND", 2, 1) &&
           nota("NOTASDESC", "DS", 1, 0) && nota("NOTASDESC", "DS", 2, 0) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION) VALUES "
                    u"('ND', 1, 'U-ND1', NULL), ('ND', 2, 'U-ND2', '201'), ('DS', 1, 'U-DS1', '214'), "
                    u"('DS', 2, '', NULL)"_s);
}

// respuesta is held by reference and read on every call, so changing it after Grabar changes what
// later cancellations and status queries answer. Both arguments must outlive the hooks until
// Soltar.
void Grabar(QStringList &llamadas, const bool &respuesta)
{
    // Builds one recording hook per label, ignoring the widget argument. For example,
    // VisualizarCFDI("A", 127, "FACTURA", w) appends "ver A 127 FACTURA".
    const auto anotar = [&llamadas](const char *que) {
        return [&llamadas, que](const QString &serie, qint32 folio, const QString &tipo, QWidget *) {
            llamadas << QString::fromLatin1(que) + u" "_s + serie + u" "_s + QString::number(folio) + u" "_s +
                            tipo;
        };
    };
    FrmGridDocumentos::VisualizarCFDI = anotar("ver");
    FrmGridDocumentos::GeneraDuplicadoXML = anotar("xml");
    // The hook also sets CANCELADA = 1, so later searches see the document cancelled. Type "NOTA"
    // picks NOTASCRED and any other type picks FACTURAS. The UPDATE's result is ignored and
    // respuesta is returned either way.
    FrmGridDocumentos::CancelarDocumento = [&llamadas, &respuesta](const QString &serie, qint32 folio,
                                                                   const QString &tipo) {
        llamadas << u"cancelar "_s + serie + u" "_s + QString::number(folio) + u" "_s + tipo;
        const QString tabla = tipo == u"NOTA"_s ? u"NOTASCRED"_s : u"FACTURAS"_s;
        Ejecutar(u"UPDATE "_s + tabla + u" SET CANCELADA = 1 WHERE SERIE = ? AND FOLIO = ?"_s,
                 {serie, folio});
        return respuesta;
    };
    FrmGridDocumentos::ConsultaEstatusSAT = [&llamadas, &respuesta](const QString &serie, int folio,
                                                                    const QString &modo) {
        llamadas << u"estatus "_s + serie + u" "_s + QString::number(folio) + u" "_s + modo;
        return respuesta;
    };
}

// Clears every hook Grabar sets, plus CargaConfiguracionCorreo, which a test may install itself.
void Soltar()
{
    FrmGridDocumentos::VisualizarCFDI = nullptr;
    FrmGridDocumentos::GeneraDuplicadoXML = nullptr;
    FrmGridDocumentos::CancelarDocumento = nullptr;
    FrmGridDocumentos::ConsultaEstatusSAT = nullptr;
    FrmGridDocumentos::CargaConfiguracionCorreo = nullptr;
}

// On failure this returns before any hook or recorder exists. llamadas is cleared and respuesta
// set to true before Grabar, so each case starts with hooks that answer true.
bool Escenario::Iniciar(const QString &motor)
{
    if (!Preparar(base, motor, salida))
        return false;
    RegistroConsultaDocumentos::RegistrarVentanas();
    llamadas.clear();
    respuesta = true;
    Grabar(llamadas, respuesta);
    mensajes = std::make_unique<MensajesGrabadora>();
    errores = std::make_unique<CierreVentanaErrores>();
    return true;
}

// Errors counted with no text are reported as "error de base de datos". errores is reset before
// the windows close, so errors raised while closing are not reported.
QString Escenario::Terminar(const QStringList &ventanas)
{
    QString descripcion;
    if (errores && errores->veces > 0)
        descripcion = errores->descripcion.isEmpty() ? u"error de base de datos"_s : errores->descripcion;
    errores.reset();
    CerrarYQuitar(ventanas);
    Soltar();
    mensajes.reset();
    base.Limpiar();
    salida.reset();
    return descripcion;
}

// Each mismatch becomes a short text, and the texts are joined with "; ". Widths are given in
// twips, so NOMBRE must measure Twips(3000).
QString DiferenciasDeCarga(const FrmGridDocumentos *f)
{
    QStringList diferencias;
    const QList<QPair<QString, int>> columnas = {
        {u"SERIE"_s, 1000},  {u"FOLIO"_s, 1000},   {u"UUID"_s, 1000},  {u"FECHA"_s, 1000},
        {u"NOMBRE"_s, 3000}, {u"ESTATUS"_s, 1000}, {u"CORREO"_s, 1000}};
    const QTableWidget *grid = f->MSFGDocumentos;
    if (grid->columnCount() != columnas.size())
        diferencias << u"columnas: "_s + QString::number(grid->columnCount());
    // Only columns present in both lists are compared, so a wrong count is reported once, by the
    // line above.
    for (int c = 0; c < qMin<int>(grid->columnCount(), columnas.size()); ++c) {
        const QString titulo =
            grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
        if (titulo != columnas.at(c).first || grid->columnWidth(c) != Twips(columnas.at(c).second))
            diferencias << u"columna %1: %2 %3"_s.arg(c).arg(titulo).arg(grid->columnWidth(c));
    }
    // Celda counts data rows from 1. The expectation is exactly one row, with an empty first cell.
    if (Renglones(grid) != 1 || !Celda(grid, 1, 0).isEmpty())
        diferencias << u"renglones: "_s + QString::number(Renglones(grid));
    if (f->dtpfecha->date() != QDate::currentDate() || f->dtpfechafin->date() != QDate::currentDate())
        diferencias << u"fechas: "_s + f->dtpfecha->date().toString(Qt::ISODate) + u" "_s +
                           f->dtpfechafin->date().toString(Qt::ISODate);
    if (f->CHKFECHA->isChecked())
        diferencias << u"fecha marcada"_s;
    if (f->TDBFOLIO->Valor() != Decimal(0))
        diferencias << u"folio: "_s + f->TDBFOLIO->Valor().Texto();
    // A browser without chkReporteDetallado is not checked for detail at all, Reporte::Detallado
    // included.
    if (f->chkReporteDetallado && (f->chkReporteDetallado->isChecked() || Reporte::Detallado != 0))
        diferencias << u"detalle"_s;
    return diferencias.join(u"; "_s);
}

QStringList Lista(const QTableWidget *grid)
{
    QStringList filas;
    for (int r = 1; r <= Renglones(grid); ++r)
        filas << QString(Celda(grid, r, 0) + Celda(grid, r, 1) + u" "_s + Celda(grid, r, 5)).trimmed();
    return filas;
}

void BuscarSerie(FrmGridDocumentos *f, const QString &serie)
{
    f->TxtSerie->setCurrentText(serie);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
}

// documento is series and folio with no separator, such as "A127". Row r maps to table row r - 1,
// and only the first match is selected.
bool Elegir(FrmGridDocumentos *f, const QString &documento)
{
    for (int r = 1; r <= Renglones(f->MSFGDocumentos); ++r)
        if (Celda(f->MSFGDocumentos, r, 0) + Celda(f->MSFGDocumentos, r, 1) == documento) {
            f->MSFGDocumentos->setCurrentCell(r - 1, 0);
            return true;
        }
    return false;
}

} // namespace DatosNavegadores
