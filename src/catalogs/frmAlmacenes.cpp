/*
 * Editor window for one warehouse, opened to add, modify or delete it according to the static
 * Action and Clave. The constructor copies those two into constants. Form_Load fills the branch
 * list from SUCURSALES and, except when adding, reads the warehouse through LeerAlmacen. Aceptar
 * checks the branch, asks before deleting, and passes the row to GuardarAlmacen, turning each
 * Resultado into messages. On Rechazado each notice names the key box or the description box,
 * which is marked red and may take focus.
 */
#include "frmAlmacenes.h"

#include "ReglasCatalogosSimples.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/db/Consulta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ReglasCatalogosSimples;
using MValidaciones::Aviso;

// m_accion and m_clave copy the statics at construction. Changing Action or Clave afterwards does
// not affect an editor already open.
frmAlmacenes::frmAlmacenes(QWidget *parent)
    : EditorSimple(u"frmAlmacenes"_s, u"lblTitulos"_s, 4920, 2970, parent), lblTitulos(lbltitulos),
      m_accion(Action), m_clave(Clave)
{
    const auto derecha = Aspecto{.alineacion = Qt::AlignRight | Qt::AlignVCenter};
    lblSucursal = Etiqueta(this, "lblSucursal", u"Sucursal:"_s, RectTwips(120, 630, 1200, 255), derecha);
    // Only a branch of the list can be chosen.
    txtNombreSucursal = Lista("txtNombreSucursal", RectTwips(1440, 600, 3240, 315));
    lblAlmacen = Etiqueta(this, "lblAlmacen", u"Almacen:"_s, RectTwips(120, 1030, 1200, 255), derecha);
    // The key box takes at most 5 characters, filtered by SoloDigitos.
    txtalmacen = Caja(this, "txtalmacen", RectTwips(1440, 1000, 1215, 315), u"Clave del almacén"_s, 5,
                      FiltroTeclas::Mayusculas::No, ModEstandar::SoloDigitos);
    lblDescripcion =
        Etiqueta(this, "lblDescripcion", u"Descripción:"_s, RectTwips(120, 1430, 1200, 255), derecha);
    txtdescripcion = Caja(this, "txtdescripcion", RectTwips(1440, 1400, 3240, 315), u"Descripción"_s, 100,
                          FiltroTeclas::Mayusculas::Si);
    Tab(txtNombreSucursal, 0);
    Tab(txtalmacen, 1);
    Tab(txtdescripcion, 2);
    Tab(cmdAceptar, 6);
    Tab(cmdCancelar, 7);
    // If the load fails, CerrarAlAbrir closes the window as it opens, rather than leaving an empty
    // editor on screen.
    if (!Form_Load())
        CerrarAlAbrir();
}

bool frmAlmacenes::Form_Load()
{
    switch (m_accion) {
    case Agregar:
        Preparar(u"Agregando un Almacen"_s);
        if (!LlenarSucursales())
            return false;
        // A new warehouse starts under the first branch listed.
        txtNombreSucursal->setCurrentIndex(txtNombreSucursal->count() > 0 ? 0 : -1);
        return true;
    case Modificar: {
        // The branches must be listed before MostrarAlmacen runs, because it selects the stored
        // branch with findData.
        if (!LlenarSucursales() || !MostrarAlmacen())
            return false;
        // A warehouse whose branch is gone keeps the list open to give it one.
        const bool conSucursal = txtNombreSucursal->currentIndex() >= 0;
        Preparar(u"Modificando un Almacen"_s, conSucursal ? 0 : 1, 1);
        return true;
    }
    case Eliminar:
        if (!LlenarSucursales() || !MostrarAlmacen())
            return false;
        Preparar(u"Eliminando un Almacen"_s, 0, 5);
        return true;
    // An Action outside 1 to 3 still opens the window, but with Aceptar disabled.
    default:
        cmdAceptar->setEnabled(false);
        return true;
    }
}

bool frmAlmacenes::LlenarSucursales()
{
    Consulta q(u"SELECT SUCURSAL, DESCRIPCION FROM SUCURSALES ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar()) {
        FalloBD(u"LlenarSucursales"_s, q.Error());
        return false;
    }
    // Each item shows the branch's description and carries its key as data. Aceptar sends that
    // key.
    while (q.Siguiente())
        txtNombreSucursal->addItem(q.Valor(1).toString(), q.Valor(0).toString());
    // Filling leaves no branch selected. Adding then chooses the first branch, and modifying
    // chooses the stored one.
    txtNombreSucursal->setCurrentIndex(-1);
    return true;
}

bool frmAlmacenes::MostrarAlmacen()
{
    std::optional<Almacen> almacen;
    ErrorBD error;
    if (!LeerAlmacen(m_clave, &almacen, &error)) {
        FalloBD(u"Form_Load"_s, error);
        return false;
    }
    // A warehouse removed since it was listed gives a message and a failed load, so the window
    // closes.
    if (!almacen) {
        Mensajes::Mostrar(u"El Almacen "_s + m_clave + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        return false;
    }
    // The branch is chosen by its key, not by a description two branches
    // could share.
    txtNombreSucursal->setCurrentIndex(txtNombreSucursal->findData(almacen->sucursal));
    txtalmacen->setText(almacen->clave);
    txtdescripcion->setText(almacen->descripcion);
    return true;
}

void frmAlmacenes::Aceptar()
{
    // Any other mode makes Aceptar do nothing.
    if (m_accion != Agregar && m_accion != Modificar && m_accion != Eliminar)
        return;
    // Adding uses the typed key. Modifying and deleting always use the key the window opened with,
    // whatever the box shows.
    const QString clave = m_accion == Agregar ? txtalmacen->text() : m_clave;
    // Deleting skips the branch check, so a warehouse whose branch is gone can still be removed.
    if (m_accion != Eliminar && txtNombreSucursal->currentIndex() < 0) {
        const QString campo = u"NombreSucursal"_s;
        ModEstandar::MarcarCampo(txtNombreSucursal, true);
        Mensajes::Mostrar(u"El campo "_s + campo + u" es requerido"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"Kantelo (Validando  el campo "_s + campo + u')');
        txtNombreSucursal->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Answering No closes the window without deleting.
    if (m_accion == Eliminar &&
        Mensajes::Mostrar(u"¿Desea Eliminar el Almacen: "_s + clave +
                              u" ? Presione Si para Eliminar ó No para Cancelar.."_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si) {
        close();
        return;
    }

    // currentData gives the branch key, not the description the list shows.
    const Almacen almacen{txtNombreSucursal->currentData().toString(), clave, txtdescripcion->text()};
    QList<Aviso> avisos;
    ErrorBD error;
    switch (GuardarAlmacen(m_accion, almacen, &avisos, &error)) {
    case Resultado::Hecho:
        Mensajes::Mostrar(m_accion == Agregar     ? u"Almacen Insertado Exitosamente"_s
                          : m_accion == Modificar ? u"Almacen Modificado Exitosamente"_s
                                                  : u"Almacen: "_s + clave + u" Eliminado Exitosamente"_s);
        close();
        break;
    case Resultado::Rechazado: {
        // The box is shown trimmed, as the key is trimmed when adding. Both boxes are unmarked
        // first, so only the boxes the notices name end up marked.
        txtalmacen->setText(clave.trimmed());
        ModEstandar::MarcarCampo(txtalmacen, false);
        ModEstandar::MarcarCampo(txtdescripcion, false);
        for (const Aviso &aviso : std::as_const(avisos)) {
            // A notice that does not name the key is placed on the description box.
            QLineEdit *caja = aviso.caja == Aviso::Clave ? txtalmacen : txtdescripcion;
            Mensajes::Mostrar(aviso.texto, aviso.icono, Mensajes::Botones::Aceptar, aviso.titulo);
            ModEstandar::MarcarCampo(caja, true);
            if (aviso.enfocar)
                caja->setFocus(Qt::OtherFocusReason);
        }
        break;
    }
    // The row disappeared between loading and saving. The window reports this and closes.
    case Resultado::NoExiste:
        Mensajes::Mostrar(u"El Almacen "_s + clave + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        close();
        break;
    // Repetido and Fallo both report through FalloBD with the error GuardarAlmacen filled, and the
    // window stays open.
    case Resultado::Repetido:
    case Resultado::Fallo:
        FalloBD(u"cmdAceptar_Click"_s, error);
        break;
    }
}
