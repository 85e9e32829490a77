/*
 * Runs the add and modify editor shared by the classification catalogs, with MiembroClasificacion
 * supplying each catalog's names, captions and messages. The constructor lays out the boxes and
 * adds a warehouse box only when the catalog has conAlmacen. It then calls Form_Load, which fills
 * the key (the next one when adding, the stored row when modifying) and the warehouse list.
 * Aceptar checks the boxes, builds a FilaClasificacion and hands it to the ReglasCatalogosSimples
 * add or modify call, then reports each Resultado to the user. The editor keeps a reference to its
 * MiembroClasificacion, so that object must outlive it.
 */
#include "EditorClasificacion.h"

#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/ui/CajaCatalogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ReglasCatalogosSimples;

EditorClasificacion::EditorClasificacion(const MiembroClasificacion &miembro, bool agregar, bool modificar,
                                         qint32 clave, QWidget *parent)
    : EditorSimple(miembro.nombre, u"lbltitulos"_s, miembro.anchoTwips, miembro.altoTwips, parent),
      m_miembro(miembro), m_agregar(agregar), m_modificar(modificar), m_clave(clave)
{
    // Only a catalog with a warehouse gets the warehouse label and box. For the others both
    // pointers stay null, which LlenarListaAlmacenes and Aceptar test.
    const bool ubicaciones = miembro.catalogo->conAlmacen;
    lblClave = Etiqueta(this, miembro.etiquetaClave, miembro.textoEtiqueta, RectTwips(120, 630, 1200, 255),
                        {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
    txtClave =
        Caja(this, miembro.cajaClave, RectTwips(1440, 600, 1215, 315), u"Clave"_s, ubicaciones ? 5 : 0);
    lblDescripcion = Etiqueta(this, "lblDescripcion", u"Descripción:"_s, RectTwips(120, 1030, 1200, 255),
                              {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
    txtdescripcion = Caja(this, "txtdescripcion", RectTwips(1440, 1000, miembro.anchoTwips - 1680, 315),
                          u"Descripción"_s, miembro.largoDescripcion, FiltroTeclas::Mayusculas::Si);
    Tab(txtClave, 0);
    Tab(txtdescripcion, 1);
    if (ubicaciones) {
        lblAlmacen = Etiqueta(this, "lblAlmacen", u"Almacenes"_s, RectTwips(120, 1430, 1200, 255),
                              {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
        // The catalog box is given the form's m_borrando flag by address, so both read the same
        // value.
        txtNombreAlmacen = new CajaCatalogo(
            this, "txtNombreAlmacen",
            {u"ALMACENES"_s, u"ALMACEN"_s, u"ALMACEN"_s, u"No existe ese Almacen"_s, true}, &m_borrando);
        txtNombreAlmacen->setGeometry(RectTwips(1440, 1400, miembro.anchoTwips - 1680, 315));
        Tab(txtNombreAlmacen, 2);
    }
    Tab(cmdAceptar, 4);
    Tab(cmdCancelar, 5);
    // For locations, tab goes from the description to the warehouse box; otherwise it goes
    // straight to the accept button.
    setTabOrder(txtdescripcion,
                ubicaciones ? static_cast<QWidget *>(txtNombreAlmacen) : static_cast<QWidget *>(cmdAceptar));
    // A failed load has already told the user, so the form closes instead of showing half filled.
    if (!Form_Load())
        CerrarAlAbrir();
}

bool EditorClasificacion::Form_Load()
{
    ErrorBD error;
    if (m_agregar) {
        if (!Maxima() || !LlenarListaAlmacenes())
            return false;
        Preparar(m_miembro.tituloAgregar, 0, 0);
    } else if (m_modificar) {
        std::optional<FilaClasificacion> fila;
        if (!LeerClasificacion(*m_miembro.catalogo, m_clave, &fila, &error)) {
            FalloBD(u"Form_Load"_s, error);
            return false;
        }
        // The row was deleted after the browser listed it: the user is told by key, and the form
        // closes.
        if (!fila) {
            Mensajes::Mostrar(m_miembro.modificado + QString::number(m_clave) + u" ya no existe"_s,
                              Mensajes::Icono::Exclamacion);
            return false;
        }
        txtClave->setText(QString::number(fila->clave));
        txtdescripcion->setText(fila->descripcion);
        // Kept before the list is filled, because LlenarListaAlmacenes selects the warehouse from
        // it.
        m_almacenGuardado = fila->almacen;
        if (!LlenarListaAlmacenes())
            return false;
        Preparar(m_miembro.tituloModificar, 0, 0);
    } else {
        // In neither mode the form only shows the data: accept is disabled, and Aceptar returns at
        // once.
        cmdAceptar->setEnabled(false);
    }
    txtdescripcion->setFocus(Qt::OtherFocusReason);
    return true;
}

bool EditorClasificacion::Maxima()
{
    // Shown as a guide: the save takes the number again.
    ErrorBD error;
    if (!SiguienteClave(*m_miembro.catalogo, &m_clave, &error)) {
        FalloBD(u"Form_Load"_s, error);
        return false;
    }
    txtClave->setText(QString::number(m_clave));
    return true;
}

bool EditorClasificacion::LlenarListaAlmacenes()
{
    // Catalogs without a warehouse have no box, so there is nothing to fill.
    if (!txtNombreAlmacen)
        return true;
    ErrorBD error;
    if (!txtNombreAlmacen->LlenarLista(&error)) {
        FalloBD(u"LlenarListaAlmacenes"_s, error);
        return false;
    }
    // The location's own warehouse, chosen once: choosing it again on a
    // later activation would undo the user's pick. A warehouse that is
    // gone leaves the box empty for a new choice.
    const int indice = m_almacenGuardado ? txtNombreAlmacen->findData(*m_almacenGuardado) : -1;
    if (indice >= 0)
        txtNombreAlmacen->Mostrar(txtNombreAlmacen->itemText(indice), *m_almacenGuardado);
    else
        txtNombreAlmacen->setEditText(QString());
    return true;
}

bool EditorClasificacion::Requeridos()
{
    // Marks the box, warns, focuses it and returns false, so each check can return its value
    // directly.
    auto falta = [](QWidget *caja, const QString &texto) {
        ModEstandar::MarcarCampo(caja, true);
        Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion);
        caja->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (txtdescripcion->text().trimmed().isEmpty())
        return falta(txtdescripcion, u"La descripción es requerido,"_s);
    // Reached only from Aceptar, after it has checked that the warehouse box exists.
    if (txtNombreAlmacen->currentText().trimmed().isEmpty())
        return falta(txtNombreAlmacen, u"El Almacen es requerido,"_s);
    return true;
}

bool EditorClasificacion::AlmacenElegido(std::optional<qint32> *almacen)
{
    ErrorBD error;
    if (!txtNombreAlmacen->Resolver(almacen, &error)) {
        FalloBD(u"LlenarCampos_txtNombreAlmacen"_s, error);
        return false;
    }
    // After a successful read, an empty key means the box's text names no warehouse.
    if (*almacen)
        return true;
    // Saving would file the location under no warehouse, or an old one.
    ModEstandar::MarcarCampo(txtNombreAlmacen, true);
    Mensajes::Mostrar(u"No existe ese Almacen"_s, Mensajes::Icono::Ninguno);
    txtNombreAlmacen->setFocus(Qt::OtherFocusReason);
    return false;
}

void EditorClasificacion::Aceptar()
{
    if (!m_agregar && !m_modificar)
        return;
    // The key is the one shown at load. The warehouse stays empty unless the location checks fill
    // it.
    FilaClasificacion fila{m_clave, txtdescripcion->text(), std::nullopt};
    if (txtNombreAlmacen && (!Requeridos() || !AlmacenElegido(&fila.almacen)))
        return;

    ErrorBD error;
    // Adding takes the row by pointer because the save may set its key, which the box and the
    // message then show.
    const Resultado resultado = m_agregar ? AgregarClasificacion(*m_miembro.catalogo, &fila, &error)
                                          : ModificarClasificacion(*m_miembro.catalogo, fila, &error);
    switch (resultado) {
    case Resultado::Hecho:
        txtClave->setText(QString::number(fila.clave));
        // For a modify of key 7 the text is the modificado caption, then "7 Modificada
        // Exitosamente".
        Mensajes::Mostrar(m_agregar ? m_miembro.insertado
                                    : m_miembro.modificado + QString::number(fila.clave) +
                                          u" Modificada Exitosamente"_s);
        close();
        break;
    case Resultado::Repetido:
        Mensajes::Mostrar(m_miembro.repetido);
        break;
    case Resultado::NoExiste:
        Mensajes::Mostrar(m_miembro.modificado + QString::number(fila.clave) + u" ya no existe"_s,
                          Mensajes::Icono::Exclamacion);
        break;
    // Both report the database error under the accept's name, and the form stays open for another
    // try.
    case Resultado::Rechazado:
    case Resultado::Fallo:
        FalloBD(u"cmdAceptar_Click"_s, error);
        break;
    }
}
