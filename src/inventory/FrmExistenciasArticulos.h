#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The stock of one article in every warehouse that has a row of it, for the
// sales windows' article look-ups, which set Articulo on the open window.
class FrmExistenciasArticulos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Articulo READ Articulo WRITE setArticulo)
public:
    explicit FrmExistenciasArticulos(QWidget *parent = nullptr);

    QString Articulo() const { return m_articulo; }
    // Lists the new article's stock at once.
    void setArticulo(const QString &articulo);

    void ConfiguraMSFGExistencias();
    void MostrarExistencias(const QString &articulo);

    QLabel *Image1 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *LblArticulo = nullptr;
    QLineEdit *TxtArticulo = nullptr;
    QTableWidget *MSFGExistencias = nullptr;
    QPushButton *cmdSalir = nullptr;

private:
    QString m_articulo;
};
