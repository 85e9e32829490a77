#pragma once

#include "BusquedaDocumentos.h"
#include "CorreoDocumento.h"

#include "core/base/ErrorBD.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class CajaFecha;
class CajaNumero;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The browsers of issued documents: found by customer, series, folio or
// dates, with their fiscal folio and status; the current row's document
// viewed, its XML duplicated, cancelled, queried at the authority or
// e-mailed, and a new document started. Each browser is one Miembro.
class FrmGridDocumentos : public QWidget {
    Q_OBJECT
public:
    // What makes one browser.
    struct Miembro {
        const char *nombre;
        // The window's own caption, blanks only.
        QString caption = QStringLiteral("  ");
        QString titulo;
        QString busquedaPor = QStringLiteral("Busqueda de Facturas por:");
        // The branch column of the series the list offers.
        QString columnaSeries;
        // The user's column that allows new documents and cancellations.
        QString columnaPermiso;
        // The table read until a series names another.
        QString tabla;
        // A typed series that names a table (of those 'seriesQueNombran'
        // compares) switches to it; otherwise the table stays.
        bool tablaPorSerie = false;
        BusquedaDocumentos::SeriesQueNombran seriesQueNombran =
            BusquedaDocumentos::SeriesQueNombran::Documentos;
        // The output folder of the member's own table; the invoices and notes
        // a series lists from another table go where their printouts write.
        CorreoDocumento::BuscarCarpeta carpeta;
        // The window "Nuevo" opens, and the document it sets there (none:
        // nothing set).
        QString ventanaNueva;
        QString documentoNuevo;
        bool detallado = false;
        bool peticiones = false;
        bool estatusSAT = false;
        // Coloured after every search, the empty row too; otherwise only
        // when rows were listed.
        bool colorearSiempre = false;
        // The folio box takes -99,999 to 99,999 only; a folio typed past
        // them is refused, not searched.
        bool folioAcotado = false;
    };

    // What the commands hand a document to, by series, folio and kind
    // (BusquedaDocumentos::TipoDeTabla). The registration fills them;
    // "Cancelar" stays disabled while its hook is empty, and is refused for
    // a kind the cancellation does not know.
    using Accion =
        std::function<void(const QString &serie, qint32 folio, const QString &tipo, QWidget *padre)>;
    static inline Accion VisualizarCFDI;
    static inline Accion GeneraDuplicadoXML;
    // True when the document was cancelled: the list is read again.
    static inline std::function<bool(const QString &serie, qint32 folio, const QString &tipo)>
        CancelarDocumento;
    // True when the message went out.
    static inline std::function<bool(const QString &para, const QString &asunto, const QString &mensaje,
                                     const QString &archivoPDF, const QString &archivoXML, QWidget *padre)>
        CargaConfiguracionCorreo;
    // The authority's status of a document ("PASIVA" shows it).
    static inline std::function<bool(const QString &serie, int folio, const QString &modo)>
        ConsultaEstatusSAT;

    void BuscarDocumentos();
    // "Nuevo", "ReImprimir", "XML", "Cancelar", "Enviar" or "EstatusSAT".
    void EjecutarOpcion(const QString &opcion);
    void EnviarCorreoDocumento();
    // The table the next search reads.
    const QString &Tabla() const { return TablaDocumento; }

    QLabel *Label3;
    QLabel *LblBusquedaPor;
    QGroupBox *Frame1;
    QComboBox *txtRFC;
    QComboBox *txtNombreCliente;
    QLabel *LblDireccion;
    QGroupBox *Frame2;
    QComboBox *TxtSerie;
    CajaNumero *TDBFOLIO;
    QGroupBox *Frame3;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QTableWidget *MSFGDocumentos;
    QPushButton *cmdbuscar;
    QPushButton *CmdNuevo;
    QPushButton *CmdVisualizar;
    QPushButton *CmdXML;
    QPushButton *CmdCancelar;
    QPushButton *CmdEnviar;
    QPushButton *CmdSalir;
    // Only in the members that have them.
    QCheckBox *chkReporteDetallado = nullptr;
    QPushButton *CmdPeticiones = nullptr;
    QPushButton *cmdEstatusSAT = nullptr;

protected:
    FrmGridDocumentos(Miembro miembro, QWidget *parent);
    void showEvent(QShowEvent *evento) override;

private:
    void ActualizarComandos();
    void ConfiguraMSFGDocumentos();
    void LlenarCombosClientes();
    void InicializarFiltros();
    void NuevoDocumento();
    void LlenarMSFGDocumentos(const QList<BusquedaDocumentos::Renglon> &renglones);
    // The current row's series and folio; false when its folio cell is empty.
    bool DocumentoElegido(QString &serie, qint32 &folio) const;
    // The member's permission column of the signed-in user is 1; otherwise
    // the refusal under the title. A failed read is reported.
    bool Permitido(const QString &titulo);
    void Reportar(const QString &donde, const ErrorBD &error);

    const Miembro M;
    QString TablaDocumento;
    // The table the rows on display came from.
    QString TablaMostrada;
    bool BorrandoTexto = false;
};
