/*
 * Holds the behaviour shared by the fiscal document layouts. Asignar stores the document's tables
 * and makes their print rows the data source, and Filtrar lets events pick related rows from the
 * other tables. Unless MustStateOpen is set, ReportEnd writes the pages as a PDF through esporto
 * and then unloads the layout so no viewer opens. Every layout starts with the CANCELADA
 * watermark.
 */
#include "InformeDocumento.h"

#include "Exportar.h"
#include "ModEstandarVisor.h"

#include "core/base/Mensajes.h"
#include "core/db/SeriesDocumentos.h"

#include <QDir>
#include <QFont>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

bool MismoValor(const QVariant &a, const QVariant &b)
{
    // A null value matches nothing, not even another null.
    if (a.isNull() || b.isNull())
        return false;
    // When both values read as numbers they compare as numbers. Otherwise they compare as trimmed
    // text with letter case ignored, so " abc" matches "ABC".
    const std::optional<Decimal> x = NumeroDeValor(a);
    const std::optional<Decimal> y = NumeroDeValor(b);
    if (x && y)
        return *x == *y;
    return a.toString().trimmed().compare(b.toString().trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

InformeDocumento::InformeDocumento()
{
    PaperSize = QSize(12240, 15840);
    Watermark = MarcaCancelada();
}

void InformeDocumento::Asignar(FilasDocumento filas)
{
    m_filas = std::move(filas);
    // The data source is built from the stored print rows of the assigned document.
    DataSource = std::make_shared<OrigenFilas>(m_filas.impresion);
}

FilasInforme InformeDocumento::Filtrar(const QString &tabla, const QString &columna, const QVariant &valor) const
{
    FilasInforme r;
    const FilasInforme *t = m_filas.Buscar(tabla);
    if (!t)
        return r;
    // The columns are copied before any check, so an empty result still carries the table's
    // columns.
    r.columnas = t->columnas;
    const int i = t->Indice(columna);
    if (i < 0 || valor.isNull())
        return r;
    for (const QVariantList &fila : t->filas)
        if (MismoValor(fila.value(i), valor))
            r.filas.append(fila);
    return r;
}

QString InformeDocumento::RutaPdf() const
{
    // Series "A" and folio 15 give "A15.PDF" inside RUTA.
    return QDir(RUTA).filePath(sSerie + QString::number(lFolio) + u".PDF"_s);
}

bool InformeDocumento::esporto()
{
    // Cleared on each call, so ErrorSalida tells only of the last attempt.
    m_errorSalida = {};
    const DocumentoCompartido paginas = Pages();
    // With no pages nothing is written and the call succeeds, so ReportEnd still unloads the
    // layout.
    if (!paginas || paginas->paginas.isEmpty())
        return true;
    // The series names the file: one that could leave the folder is no name.
    const bool serieValida = SeriesDocumentos::NombreDentroDeCarpeta(sSerie);
    if (!SeriesDocumentos::CarpetaUtilizable(RUTA) || !serieValida) {
        m_errorSalida = ErrorBD::Rechazo(SeriesDocumentos::MensajeSinCarpeta(sSerie));
        return false;
    }
    Exportar::Fallo fallo;
    if (!Exportar::Pdf(*paginas, RutaPdf(), {}, &fallo)) {
        // The code and description are joined as "<code> - <description>".
        m_errorSalida = ErrorBD::Rechazo(QString::number(fallo.codigo) + u" - "_s + fallo.descripcion);
        return false;
    }
    return true;
}

QImage InformeDocumento::MarcaCancelada()
{
    // Drawn once a process: every document layout starts with it.
    static const QImage marca = [] {
        // A Letter page at 200 dots per inch, so it covers the sheet.
        QImage imagen(1700, 2200, QImage::Format_ARGB32_Premultiplied);
        imagen.setDotsPerMeterX(7874);
        imagen.setDotsPerMeterY(7874);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont letra(u"Arial"_s);
        letra.setPixelSize(260);
        letra.setBold(true);
        p.setFont(letra);
        p.setPen(QColor(255, 160, 160));
        // The origin moves to the page's centre, so the rotation of -52 degrees turns the word
        // about it, rising from lower left to upper right.
        p.translate(imagen.width() / 2.0, imagen.height() / 2.0);
        p.rotate(-52);
        p.drawText(QRectF(-1400, -200, 2800, 400), Qt::AlignCenter, u"CANCELADA"_s);
        return imagen;
    }();
    return marca;
}

void InformeDocumento::ReportStart()
{
    // The preview's settings come from ModEstandar's common set-up.
    ModEstandar::ConfiguraVisorReporte(*this);
}

void InformeDocumento::ReportEnd()
{
    if (MustStateOpen)
        return;
    if (!esporto()) {
        // The user still sees the document and may export it elsewhere.
        Mensajes::Mostrar(m_errorSalida.descripcion(), Mensajes::Icono::Critico);
        return;
    }
    // Only after a successful write is the layout unloaded, so no viewer opens.
    Descargar();
}

void InformeDocumento::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void InformeDocumento::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
