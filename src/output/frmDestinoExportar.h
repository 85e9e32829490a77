#pragma once

#include "Documento.h"
#include "Exportar.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The one export dialog of all previews. It holds the pages it exports, not
// the layout that made them, so it keeps working after the preview closes.
class frmDestinoExportar : public QDialog {
    Q_OBJECT
public:
    static constexpr int Formatos = 6;

    // The dialog while it is loaded; nullptr when it is not.
    static frmDestinoExportar *Cargado();
    // Loads the dialog when it is not (with its initial values), binds it to
    // these pages and shows it modeless.
    static frmDestinoExportar *Mostrar(DocumentoCompartido documento);

    // A name with its extension changed to extension: the part after the
    // last "." goes; a name without one gets ".extension" when agregar.
    // A folder's dot is no extension: "\", ":" and "/" end the search.
    static QString ChangeFileExtension(const QString &nombre, const QString &extension, bool agregar);

    DocumentoCompartido Reporte;

    QLabel *lblTitle;
    QLabel *lblSubtitle;
    QLabel *lblFormatoDestino;
    QComboBox *cboExportFormat;
    QLabel *lblOpciones;
    std::array<QWidget *, Formatos> picOptions{};
    std::array<QLabel *, Formatos> lblFilename{};
    std::array<QLineEdit *, Formatos> txtFilename{};
    std::array<QPushButton *, Formatos> btnBrowse{}; // none on the HTML page

    QComboBox *cboAcrobatVersion;
    QComboBox *cboPDFJPGQuality;
    QListWidget *lstPDFFonts;

    QLineEdit *txtHTMLFolder;
    QPushButton *btnHTMLFolder;
    QLineEdit *txtAuxFolder;
    QPushButton *btnAuxFolder;
    QLineEdit *txtHTMLCharset;
    QLineEdit *txtHTMLTitle;
    QComboBox *cboHTMLVersion;
    QComboBox *cboTOCFormat;
    QCheckBox *chkCreateCSS;
    QCheckBox *chkCreateFrameset;
    QCheckBox *chkMHTArchive;
    QCheckBox *chkSinglePage;

    QComboBox *cboXLSVersion;
    QLineEdit *txtXLSBorderSpace;
    QLineEdit *txtXLSMinColWidth;
    QLineEdit *txtXLSMinRowHeight;
    QCheckBox *chkXLSAutoRowHeight;
    QCheckBox *chkXLSDoubleBoundaries;
    QCheckBox *chkXLSGenPageBreaks;
    QCheckBox *chkXLSMultisheet;
    QCheckBox *chkXLSShowMarginSpace;
    QCheckBox *chkXLSTrimEmptySpace;

    QLineEdit *txtTXTTextDelimiter;
    QCheckBox *chkTXTUnicode;
    QCheckBox *chkTXTSupressEmptyLines;

    QPushButton *btnOK;
    QPushButton *btnCancel;

    // The options as the pages hold them.
    Exportar::OpcionesPdf OpcionesPdf() const;
    Exportar::OpcionesHoja OpcionesHoja() const;
    Exportar::OpcionesHtml OpcionesHtml() const;
    Exportar::OpcionesTexto OpcionesTexto() const;

private:
    explicit frmDestinoExportar(QWidget *padre = nullptr);
    void Form_Load();

    void cboExportFormat_Click();
    void btnBrowse_Click(int indice);
    void btnHTMLFolder_Click();
    void btnAuxFolder_Click();
    void btnOK_Click();
    void btnCancel_Click();
};
