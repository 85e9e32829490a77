#pragma once

#include "doclines/AnfitrionDocumento.h"

#include "core/base/Decimal.h"

#include <QWidget>

class CajaNumero;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A document window for the line routines' tests: the named controls and
// grids the invoice (1), credit note (2), quote (3) or counter sale (4) lend
// the routines, and nothing else.
class AnfitrionPrueba : public QWidget, public ModMSFlexGrid::AnfitrionDocumento {
    Q_OBJECT
public:
    explicit AnfitrionPrueba(int origen, QWidget *padre = nullptr);

    QWidget *ventana() override { return this; }
    QTableWidget *gridLineas() override { return m_lineas; }
    QTableWidget *gridImpuestos() override { return MSFlexGridImpuestos; }
    void ConfiguraMSFGImpuestos() override;
    QPixmap imagenArticulo() const override;
    QPushButton *cmdCargarTicket() override { return m_cmdCargarTicket; }
    ModMSFlexGrid::CajasTotales cajasTotales() override { return m_cajas; }
    void RecalcularTotalesPropios() override;
    void PonerTipoDocumento(const QString &tipo) override { TipoDocumento = tipo; }

    // The counter sale's own totals.
    void CalculaImportesMostrador();
    void CalculaImpuestosMostrador(const Decimal &subtotal, const Decimal &descuento, qint32 folio);

    QTableWidget *MSFlexGridImpuestos = nullptr;
    QTableWidget *MSFGPartidas = nullptr;
    QLabel *ImgArticulo = nullptr;
    QLabel *ImgBusqArticulo = nullptr;
    QLineEdit *TxtBusqueda = nullptr;
    QComboBox *CmbAlmacen = nullptr;
    QPushButton *cmdAgregaImpuesto = nullptr;
    QPushButton *cmdModificaImpuesto = nullptr;
    QString TipoDocumento;
    Decimal SubTot;
    Decimal DESC;
    // The counter sale's tax and total boxes (null in the other windows,
    // whose totals are cajasTotales()).
    CajaNumero *TDBTotalImpuestosTraslados = nullptr;
    CajaNumero *TDBTotalImpuestosRetenidos = nullptr;
    CajaNumero *tdbTotal = nullptr;

private:
    QTableWidget *m_lineas = nullptr;
    QPushButton *m_cmdCargarTicket = nullptr;
    ModMSFlexGrid::CajasTotales m_cajas;
};

// The counter sale's line grid: article 0, quantity 2, price 3, "-Descto" 4,
// "SubTotal" 5, the mark 6, tax percentage 7, control number 8.
void ConfigurarGridMostrador(QTableWidget *grid);
