#pragma once

#include "ReglasArticulo.h"
#include "core/base/Ajustes.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class CajaCatalogo;
class CajaNumero;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// Adds, changes or removes one article with its default taxes. The article
// browser sets Action (and ClaveArt with the stored keys for a change or a
// removal) and opens it by name; the window takes its own copy of those
// values when it is made and applies the stored brand, section and
// location at its first activation, so nothing outlives one opening.
class frmArticulos : public QWidget {
    Q_OBJECT
public:
    static inline qint16 Action = 0; // ReglasArticulo::Agregar...
    static inline qint32 ClaveArt = 0;
    static inline QString ClArticulo;
    static inline qint32 VarMarca = 0;
    static inline qint32 VarSeccion = 0;
    static inline qint32 VarUbicacion = 0;
    static inline QString TipoArt;

    // Opens the SAT key search ("ClaveProdServ" or "ClaveUnidad") for the
    // window; the chosen key arrives in its box of that name. Filled when the
    // catalogs register; while it is empty the search buttons stay disabled.
    static inline std::function<void(QWidget *ventana, const QString &catalogo)> AbrirClaves;

    // The issuer's RFC that shows the accounting account box; empty, no one.
    static const Ajuste<QString> &RfcCuentaContable();

    explicit frmArticulos(QWidget *parent = nullptr);

    // The unit box's key filter: upper-case letters, digits, "-", "." and
    // the blank, up to ten characters.
    qint16 SoloLetras(qint16 codigo) const;

    QLabel *lbltitulos;
    CajaNumero *tdbClave;
    QLineEdit *txtArticulo;
    QComboBox *cmbUnidad;
    QLineEdit *txtClaveProdServ;
    QPushButton *cmdBuscarClaveProdServ;
    QLineEdit *txtClaveUnidad;
    QPushButton *cmdBuscarClaveUnidad;
    QComboBox *txtObjetoImp;
    QPlainTextEdit *txtDescripcion;
    QGroupBox *fraDescuento;
    QLineEdit *txtDescuento;
    CajaNumero *tdbPorcentajeDscto;
    QLabel *lblcuenta;
    QLineEdit *txtcuentacontable;
    QGroupBox *fraImpuestos;
    QComboBox *txtTipoImpuesto;
    QComboBox *txtImpuesto;
    QComboBox *txtTipoFactor;
    QComboBox *txtTasaOCuota;
    CajaNumero *tdbRangoTasaOCuota;
    QWidget *updRangoTasaOCuota;
    QToolButton *updArriba;
    QToolButton *updAbajo;
    QLabel *lblRangoTasaOCuota;
    QTableWidget *MSFGImpuestosArticulo;
    QPushButton *cmdAgregaImpuesto;
    QPushButton *cmdModificaImpuesto;
    QPushButton *cmdEliminaImpuesto;
    CajaCatalogo *txtNombreMarca;
    CajaCatalogo *txtNombreSeccion;
    CajaCatalogo *txtNombreUbicacion;
    QGroupBox *fraCostos;
    CajaNumero *TDBNUltimoCosto;
    CajaNumero *TDBNCostoPromedio;
    QLabel *lblcostoacumulado;
    QGroupBox *fraPrecios;
    QList<CajaNumero *> tdbPrecios; // tdbPrecio, tdbPrecio2 ... tdbPrecio6
    QCheckBox *ChkGrabado;
    CajaNumero *tdbPorcentajeIva;
    QCheckBox *chkNumSerie;
    QComboBox *txtTipoArticulo;
    QPushButton *cmdCodigoBarras;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

    // The taxes the grid holds, in order, and the stored ones removed.
    int RenglonesImpuesto() const { return m_renglones; }
    const QList<qint32> &PartidasEliminadas() const { return m_eliminadas; }

protected:
    bool event(QEvent *e) override;

private:
    void ConstruirImpuestos();
    bool Form_Load();
    bool LlenarCombosImpuestos();
    bool LlenarTasasAlCargar();
    bool MostrarArticulo();
    void Form_Activate();
    bool AplicarGuardada(CajaCatalogo *caja, qint32 clave, const QString &noExiste);

    void txtTipoImpuesto_Change();
    void LlenarTasas(bool porFactor);
    void txtTasaOCuota_Change();
    void cmdAgregaImpuesto_Click();
    void cmdModificaImpuesto_Click();
    void cmdEliminaImpuesto_Click();
    void EscribirRenglon(int fila, const QString &tasa);
    void LimpiarCajasImpuesto();
    bool Rechazar(QWidget *caja, const QString &texto, const QString &titulo);
    QList<ReglasArticulo::Impuesto> Impuestos() const;

    void cmdCodigoBarras_Click();
    void cmdAceptar_Click();
    bool Comprobar(ReglasArticulo::DatosArticulo *datos);
    bool ComprobarCaja(CajaCatalogo *caja, const QString &etiqueta, qint32 *clave);
    void EliminarArticulo();
    void LimpiarPublicos();

    qint16 m_accion = 0;
    qint32 m_clave = 0;
    QString m_codigo;
    qint32 m_marca = 0;
    qint32 m_seccion = 0;
    qint32 m_ubicacion = 0;
    QString m_tipo;
    bool m_activada = false;
    bool m_borrando = false; // shared by the three catalog boxes
    int m_renglones = 0;
    int m_modoImpuesto = 0;
    int m_renglonEditado = 0;
    QList<qint32> m_eliminadas;
    ReglasArticulo::DatosArticulo m_guardado;
};
