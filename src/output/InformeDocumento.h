#pragma once

#include "FilasDocumento.h"
#include "Informe.h"

#include "core/base/ErrorBD.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// The base of the printed fiscal documents (invoice, note, receipt, quote):
// a Letter layout with the members the print drivers set before the run,
// the document's rows, and the end every one of them shares: the PDF beside
// the document's XML, or the viewer left open.
class InformeDocumento : public Informe {
public:
    InformeDocumento();

    // Set by the drivers; all start at zero or empty.
    QString sSerie;
    qint32 lFolio = 0;
    // Number of lines (or paid documents) the document has.
    double registros = 0;
    // The branch's output folder of the document's kind.
    QString RUTA;
    qint16 opcion = 0;
    qint16 mostrarimg = 0;
    qint16 DESGLOCE = 0;
    qint16 INCLUIRADDENDA = 0;
    qint16 DRelacionados = 0;
    qint16 DAduanales = 0;
    QString TipoDeComprobante;
    // The rows were not saved (a window's preview): nothing is written.
    bool IsPreview = false;
    // The viewer stays open and no PDF is written; otherwise the PDF is
    // written at the end of the run and the layout closes.
    bool MustStateOpen = false;

    // The document's tables; their print rows become the data source.
    void Asignar(FilasDocumento filas);
    const FilasDocumento &Filas() const { return m_filas; }
    // The rows of one of the document's tables whose column equals the
    // value (texts compared without letter case nor surrounding blanks,
    // numbers as numbers); a null value or a missing table gives none.
    FilasInforme Filtrar(const QString &tabla, const QString &columna, const QVariant &valor) const;

    // Where the PDF goes: RUTA, the series and the folio, ".PDF".
    QString RutaPdf() const;
    // Writes the pages as PDF to RutaPdf(). Nothing without pages. False,
    // with the reason in ErrorSalida(), when the folder is missing, the
    // series could leave it, or the file cannot be written.
    bool esporto();
    const ErrorBD &ErrorSalida() const { return m_errorSalida; }

    // The word "CANCELADA" across the page in light red: the watermark the
    // drivers keep on cancelled documents and clear on the others.
    static QImage MarcaCancelada();

    void ReportStart() override;
    // Unless MustStateOpen: the PDF, then the layout closes; a PDF that
    // could not be written is shown and the viewer stays open.
    void ReportEnd() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;

private:
    FilasDocumento m_filas;
    ErrorBD m_errorSalida;
};
