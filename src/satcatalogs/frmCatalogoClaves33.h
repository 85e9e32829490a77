#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

// "Catálogo de Claves": finds a key of the tax authority's product and
// service catalog or of its unit catalog, by the start of the key or by the
// description, and hands the accepted key to the box of that name
// (txtClaveProdServ, txtClaveUnidad) of the window that opened it.
class frmCatalogoClaves33 : public QWidget {
    Q_OBJECT
public:
    // "ClaveProdServ" or "ClaveUnidad", in any letter case.
    static inline QString CATALOGO;
    // The window whose key box receives the accepted key.
    static inline QPointer<QWidget> formulario;

    // Sets both and shows the window. An open one that serves another
    // catalog or window is closed first, so the list and the box the key
    // goes to always agree.
    static void Abrir(QWidget *ventana, const QString &catalogo);

    explicit frmCatalogoClaves33(QWidget *parent = nullptr);

    // The whole catalog.
    void LlenarGrid();
    void ConfiguraGrid();

    QComboBox *cmbBuscarPor;
    QLineEdit *Text1;
    QTableView *DataGrid1;
    QPushButton *cmdAceptar;
    QPushButton *cmdCerrar;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    bool EsProductos() const;
    bool EsUnidades() const;
    void Buscar(const QString &texto);
    void Mostrar(const QString &sql, const QVariantList &valores);
    void cmdAceptar_Click();

    // Taken when the window is made: what it lists and where the key goes.
    QString m_catalogo;
    QPointer<QWidget> m_formulario;
    QSqlQueryModel *m_modelo;
};
