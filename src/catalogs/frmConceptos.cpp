/*
 * Builds the concept editor on EditorSimple and adds, changes or deletes one concept through
 * ReglasCatalogosSimples. The constructor copies the static Action and Clave into constant
 * members, lays out the code, description, folio and type boxes, and closes at once when Form_Load
 * fails. For a change or a deletion, MostrarConcepto first reads the stored concept and keeps its
 * type. The Aceptar override builds a Concepto from the boxes and reports each outcome of
 * GuardarConcepto.
 */
#include "frmConceptos.h"

#include "ReglasCatalogosSimples.h"
#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ReglasCatalogosSimples;

frmConceptos::frmConceptos(QWidget *parent)
    : EditorSimple(u"frmConceptos"_s, u"lbltitulos"_s, 4575, 3495, parent), m_accion(Action), m_clave(Clave)
{
    const auto derecha = Aspecto{.alineacion = Qt::AlignRight | Qt::AlignVCenter};
    lblConcepto = Etiqueta(this, "lblConcepto", u"Concepto:"_s, RectTwips(120, 630, 1200, 255), derecha);
    txtconcepto = Caja(this, "txtconcepto", RectTwips(1440, 600, 1215, 315), u"Concepto"_s, 5,
                       FiltroTeclas::Mayusculas::Si);
    lblDescripcion =
        Etiqueta(this, "lblDescripcion", u"Descripción:"_s, RectTwips(120, 1030, 1200, 255), derecha);
    txtdescripcion = Caja(this, "txtdescripcion", RectTwips(1440, 1000, 2895, 315), u"Descripción"_s, 100,
                          FiltroTeclas::Mayusculas::Si);
    lblFolio = Etiqueta(this, "lblFolio", u"Folio:"_s, RectTwips(120, 1430, 1200, 255), derecha);
    tdbFolio = new CajaNumero(this);
    tdbFolio->setObjectName(u"tdbFolio"_s);
    tdbFolio->setGeometry(RectTwips(1440, 1400, 1215, 315));
    // The folio holds whole numbers from 0 to the qint32 maximum, which matches the qint32 cast in
    // Aceptar.
    tdbFolio->setPatron(u"0"_s);
    tdbFolio->setMinimo(Decimal(0));
    tdbFolio->setMaximo(Decimal(std::numeric_limits<qint32>::max()));
    tdbFolio->setValor(Decimal(0));
    lblTipo = Etiqueta(this, "lblTipo", u"Tipo:"_s, RectTwips(120, 1830, 1200, 255), derecha);
    // Only a type of the list can be chosen.
    txtTipo = Lista("txtTipo", RectTwips(1440, 1800, 2895, 315));
    txtTipo->addItems(EntradasTipo());
    // These tab indices are the positions that the ranges given to Preparar count by.
    Tab(txtconcepto, 0);
    Tab(txtdescripcion, 1);
    Tab(tdbFolio, 2);
    Tab(txtTipo, 3);
    Tab(cmdAceptar, 4);
    Tab(cmdCancelar, 5);
    if (!Form_Load())
        CerrarAlAbrir();
}

bool frmConceptos::Form_Load()
{
    // The first type is selected by default; MostrarConcepto may replace it.
    txtTipo->setCurrentIndex(0);
    switch (m_accion) {
    case Agregar:
        Preparar(u"Agregando un concepto"_s);
        return true;
    case Modificar:
        if (!MostrarConcepto())
            return false;
        // The folio is the movements' counter: only they move it.
        Preparar(u"Modificando un concepto"_s, 0, 0);
        tdbFolio->setEnabled(false);
        return true;
    case Eliminar:
        if (!MostrarConcepto())
            return false;
        // The range 0 to 3 covers the four data boxes, so only the buttons stay usable.
        Preparar(u"Eliminando un concepto"_s, 0, 3);
        return true;
    // For an unknown action the window stays open with Aceptar disabled, and Aceptar itself
    // ignores such an action.
    default:
        cmdAceptar->setEnabled(false);
        return true;
    }
}

bool frmConceptos::MostrarConcepto()
{
    std::optional<Concepto> concepto;
    ErrorBD error;
    if (!LeerConcepto(m_clave, &concepto, &error)) {
        FalloBD(u"Form_Load"_s, error);
        return false;
    }
    // A missing concept fails the load, so the window closes after the message.
    if (!concepto) {
        Mensajes::Mostrar(u"El concepto "_s + m_clave + u" no se encuentra registrado"_s,
                          Mensajes::Icono::Exclamacion);
        return false;
    }
    txtconcepto->setText(concepto->concepto);
    txtdescripcion->setText(concepto->descripcion);
    tdbFolio->setValor(Decimal(concepto->folio));
    m_tipoGuardado = concepto->tipo;
    // A charge to a customer or supplier opens as such; the list offers it
    // to this concept alone, so saving unchanged keeps it.
    const QString entrada = EntradaTipo(concepto->tipo);
    // When EntradaTipo gives an empty entry, the list keeps its first entry. m_tipoGuardado still
    // holds the stored type.
    if (!entrada.isEmpty() && txtTipo->findText(entrada) < 0)
        txtTipo->addItem(entrada);
    if (!entrada.isEmpty())
        txtTipo->setCurrentText(entrada);
    return true;
}

void frmConceptos::Aceptar()
{
    if (m_accion != Agregar && m_accion != Modificar && m_accion != Eliminar)
        return;
    // Deleting needs no description: its boxes cannot be filled in then.
    if (m_accion != Eliminar && (ModEstandar::ValidarCampoRequerido(txtconcepto) ||
                                 ModEstandar::ValidarCampoRequerido(txtdescripcion)))
        return;
    // For a change or a deletion the key comes from the stored key, not from the code box.
    const QString codigo = m_accion == Agregar ? txtconcepto->text() : m_clave;
    // If CodigoTipo gives nothing for the chosen entry, the stored type is saved again. If the
    // folio has no integer value, 0 is saved.
    const QString tipo = CodigoTipo(txtTipo->currentText());
    const Concepto concepto{codigo, txtdescripcion->text(),
                            static_cast<qint32>(tdbFolio->Valor().Entero().value_or(0)),
                            tipo.isEmpty() ? m_tipoGuardado : tipo};
    ErrorBD error;
    switch (GuardarConcepto(m_accion, concepto, &error)) {
    case Resultado::Hecho:
        close();
        break;
    // A duplicate, a missing concept and success all close the window. A refused internal concept
    // and a failure keep it open.
    case Resultado::Repetido:
        Mensajes::Mostrar(u"Ya existe el concepto "_s + codigo, Mensajes::Icono::Ninguno);
        close();
        break;
    case Resultado::NoExiste:
        Mensajes::Mostrar(u"El concepto "_s + codigo + u" no se encuentra registrado"_s,
                          Mensajes::Icono::Exclamacion);
        close();
        break;
    case Resultado::Rechazado:
        Mensajes::Mostrar(u"No es posible "_s + (m_accion == Modificar ? u"Modificar"_s : u"Eliminar"_s) +
                              u" el Concepto "_s + codigo + u" ya que es un Concepto Interno del Sistema"_s,
                          Mensajes::Icono::Ninguno);
        break;
    case Resultado::Fallo:
        FalloBD(u"cmdAceptar_Click"_s, error);
        break;
    }
}
