#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The import of the tax authority's catalog workbook: the file, one
// catalog or all of the list, and the template's download.
class frmImportaCatalogos40 : public QWidget {
    Q_OBJECT
public:
    explicit frmImportaCatalogos40(QWidget *parent = nullptr);

    // The catalogs of the list, in its order.
    static const QStringList &Catalogos();
    // Hands a catalog to the module that imports it.
    static bool ImportarSegunNombre(const QString &archivo, const QString &catalogo);
    // The template's address; empty when no server is set.
    static QString DireccionPlantilla();
    // Where the download puts it: the data folder.
    static QString ArchivoPlantilla();

    QPushButton *cmdDescargarPlantilla;
    QLabel *Label1;
    QLineEdit *txtArchivoExcel;
    QPushButton *cmdCargar;
    QLabel *Label2;
    QComboBox *cmbCatalogos40;
    QPushButton *cmdImportar;
    QCheckBox *chkTodos;
    QLabel *Label3;
    QPushButton *cmdSalir;

private:
    void cmdCargar_Click();
    void cmdDescargarPlantilla_Click();
    void cmdImportar_Click();
    void ImportarTodos(const QString &archivo);

    QString m_ultimoArchivo; // what the file dialog still holds after a cancel
};
