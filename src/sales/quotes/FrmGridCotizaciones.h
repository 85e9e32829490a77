#pragma once

#include "BusquedaCotizaciones.h"
#include "FilasCotizacion.h"

#include "core/base/ErrorBD.h"

#include <QWidget>

class CajaFecha;
class CajaNumero;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Catálogo de Cotización": finds the saved quotes by customer, series,
// folio and dates, and on the current row reprints, invoices, cancels or
// e-mails the quote; "Nuevo" opens the quote window. Every action asks the
// user's quote permission again.
class FrmGridCotizaciones : public QWidget {
    Q_OBJECT
public:
    explicit FrmGridCotizaciones(QWidget *parent = nullptr);

    // The header and line tables the actions read.
    const QString Tabla = ModCotizaciones::TablaCotizaciones;
    const QString TablaDetalle = ModCotizaciones::TablaDetalleCotizaciones;

    void EjecutarAccion(const QString &accion);
    void BuscarDocumentos();

    QLabel *Label3;
    QLabel *LblBusquedaPor;
    QComboBox *txtRFC;
    QComboBox *txtNombreCliente;
    QLabel *LblDireccion;
    QComboBox *TxtSerie;
    CajaNumero *TDBFOLIO;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QTableWidget *MSFGDocumentos;
    QPushButton *CmdNuevo;
    QPushButton *CmdVisualizar;
    QPushButton *CmdFacturar;
    QPushButton *CmdCancelar;
    QPushButton *CmdEnviar;
    QPushButton *CmdSalir;
    QPushButton *cmdbuscar;

private:
    void ConfiguraMSFGDocumentos();
    void LlenarComboClientes();
    void LlenarComboSeries();
    void ConfiguraBotones();
    void LlenarGridDocumentos(const ModCotizaciones::ConsultaBusqueda &consulta);
    void VaciarGrid();
    void NuevoDocumento();
    void ReImprimirDocumento();
    void FacturarDocumento();
    void CancelarDocumento();
    void EnviarDocumento();
    // The quote of the current row; false when its folio cell is empty.
    bool Elegida(ModCotizaciones::ClaveCotizacion &clave) const;
    void Reportar(const QString &donde, const ErrorBD &error);

    bool m_borrando = false;
};
