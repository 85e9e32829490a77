/*
 * Runs the brand, section and location catalogs through one shared editor and three browsing
 * grids. Each catalog is described by a static MiembroClasificacion record holding its form name,
 * catalog rules, control names and messages. EditorClasificacion builds its form from that record
 * and adds a warehouse list only when the catalog has conAlmacen. A grid's Agregar or Modificar
 * writes the editor class's static mode and key, then opens the editor by form name, and the
 * editor's constructor reads those statics, so they must be set before opening. Form_Load fills
 * the form for the mode, and Aceptar validates, saves and reports the result.
 */
#include "Clasificacion.h"

#include "company/ReglasUsuario.h"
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

namespace {

const MiembroClasificacion &MiembroMarcas()
{
    // Built once on first use, after which the same record serves every brand editor.
    static const MiembroClasificacion m{
        u"frmMarcas"_s, &Marcas(), u"txtmarca"_s, u"lblmarca"_s, u"Marca:"_s, 200,
        u"Agregando una Marca"_s, u"Modificando una Marca"_s,
        u"No es posible guardar el campo, ya existe una Marca con esa descripción"_s,
        u"Marca Insertada Exitosamente"_s, u"Marca "_s, 5025, 2235};
    return m;
}

const MiembroClasificacion &MiembroSecciones()
{
    static const MiembroClasificacion m{
        u"frmSecciones"_s, &Secciones(), u"txtSeccion"_s, u"lblmarca"_s, u"Seccion:"_s, 200,
        u"Agregando una Sección"_s, u"Modificando una Sección"_s,
        u"No es posible guardar el campo, ya existe una sección con esa descripción"_s,
        u"Sección Insertada Exitosamente"_s, u"Sección "_s, 5025, 2370};
    return m;
}

const MiembroClasificacion &MiembroUbicaciones()
{
    static const MiembroClasificacion m{
        u"frmUbicaciones"_s, &Ubicaciones(), u"txtUbicacion"_s, u"lblubicacion"_s, u"Ubicacion:"_s, 100,
        u"Agregando una Ubicación"_s, u"Modificando una Ubicación"_s, QString(),
        u"Ubicación Insertada Exitosamente"_s, u"Ubicación "_s, 4620, 3000};
    return m;
}

// The grids' hand-off: the key of the current row as the editor's number.
qint32 ClaveDe(const QString &texto)
{
    // Surrounding spaces are dropped, and text that is not a whole number gives 0. For example, '
    // 12 ' becomes 12 and 'A1' becomes 0.
    return texto.trimmed().toInt();
}

} // namespace

EditorClasificacion::EditorClasificacion(const MiembroClasificacion &miembro, bool agregar, bool modificar,
                                         qint32 clave, QWidget *parent)
    : EditorSimple(miembro.nombre, u"lbltitulos"_s, miembro.anchoTwips, miembro.altoTwips, parent), m_miembro(miembro),
      m_agregar(agregar), m_modificar(modificar), m_clave(clave)
{
    // The warehouse controls exist only for a catalog with conAlmacen. Elsewhere txtNombreAlmacen
    // is not created, and LlenarListaAlmacenes and Aceptar test for that.
    const bool ubicaciones = miembro.catalogo->conAlmacen;
    lblClave = Etiqueta(this, miembro.etiquetaClave, miembro.textoEtiqueta, RectTwips(120, 630, 1200, 255),
                        {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
    txtClave = Caja(this, miembro.cajaClave, RectTwips(1440, 600, 1215, 315), u"Clave"_s, ubicaciones ? 5 : 0);
    lblDescripcion = Etiqueta(this, "lblDescripcion", u"Descripción:"_s, RectTwips(120, 1030, 1200, 255),
                              {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
    // The description box spans the form width less 1680 twips, which is the 1440-twip left edge
    // plus a 240-twip right margin.
    txtdescripcion = Caja(this, "txtdescripcion", RectTwips(1440, 1000, miembro.anchoTwips - 1680, 315),
                          u"Descripción"_s, miembro.largoDescripcion, FiltroTeclas::Mayusculas::Si);
    Tab(txtClave, 0);
    Tab(txtdescripcion, 1);
    if (ubicaciones) {
        lblAlmacen = Etiqueta(this, "lblAlmacen", u"Almacenes"_s, RectTwips(120, 1430, 1200, 255),
                              {.alineacion = Qt::AlignRight | Qt::AlignVCenter});
        txtNombreAlmacen = new QComboBox(this);
        txtNombreAlmacen->setObjectName(u"txtNombreAlmacen"_s);
        txtNombreAlmacen->setGeometry(RectTwips(1440, 1400, miembro.anchoTwips - 1680, 315));
        txtNombreAlmacen->setEditable(true);
        // Enter must not add what was typed to the list of warehouses.
        txtNombreAlmacen->setInsertPolicy(QComboBox::NoInsert);
        Tab(txtNombreAlmacen, 2);
    }
    // Index 3 is not used. The setTabOrder call below links the description to the warehouse list
    // or, on forms without one, straight to Aceptar.
    Tab(cmdAceptar, 4);
    Tab(cmdCancelar, 5);
    setTabOrder(txtdescripcion, ubicaciones ? static_cast<QWidget *>(txtNombreAlmacen) : static_cast<QWidget *>(cmdAceptar));
    // A failed load closes the window as it opens, after its message has been shown.
    if (!Form_Load())
        CerrarAlAbrir();
}

bool EditorClasificacion::Form_Load()
{
    ErrorBD error;
    if (m_agregar) {
        // Shown as a guide: the save takes the number again.
        if (!SiguienteClave(*m_miembro.catalogo, &m_clave, &error)) {
            FalloBD(u"Form_Load"_s, error);
            return false;
        }
        txtClave->setText(QString::number(m_clave));
        if (!LlenarListaAlmacenes())
            return false;
        Preparar(m_miembro.tituloAgregar, 0, 0);
    } else if (m_modificar) {
        std::optional<FilaClasificacion> fila;
        if (!LeerClasificacion(*m_miembro.catalogo, m_clave, &fila, &error)) {
            FalloBD(u"Form_Load"_s, error);
            return false;
        }
        // The row was deleted after the grid showed it.
        if (!fila) {
            Mensajes::Mostrar(m_miembro.modificado + QString::number(m_clave) + u" ya no existe"_s,
                              Mensajes::Icono::Exclamacion);
            return false;
        }
        txtClave->setText(QString::number(fila->clave));
        txtdescripcion->setText(fila->descripcion);
        // Kept so that LlenarListaAlmacenes, called next, can select the saved warehouse. In add
        // mode nothing is kept, so the list opens with no selection.
        m_almacenGuardado = fila->almacen;
        if (!LlenarListaAlmacenes())
            return false;
        Preparar(m_miembro.tituloModificar, 0, 0);
    } else {
        // In neither add nor modify mode the form only displays, so the Aceptar button is disabled
        // and Aceptar() returns at once.
        cmdAceptar->setEnabled(false);
    }
    txtdescripcion->setFocus(Qt::OtherFocusReason);
    return true;
}

bool EditorClasificacion::LlenarListaAlmacenes()
{
    // Catalogs without warehouses have no list to fill, and that counts as success.
    if (!txtNombreAlmacen)
        return true;
    QList<ReglasUsuario::Almacen> almacenes;
    ErrorBD error;
    if (!ReglasUsuario::LeerAlmacenes(&almacenes, &error)) {
        FalloBD(u"LlenarListaAlmacenes"_s, error);
        return false;
    }
    for (const ReglasUsuario::Almacen &a : almacenes)
        txtNombreAlmacen->addItem(a.descripcion, a.numero);
    // The location's own warehouse, chosen once: choosing it again on a
    // later activation would undo the user's pick. A warehouse that is
    // gone leaves the box empty for a new choice.
    txtNombreAlmacen->setCurrentIndex(m_almacenGuardado ? txtNombreAlmacen->findData(*m_almacenGuardado) : -1);
    if (txtNombreAlmacen->currentIndex() < 0)
        txtNombreAlmacen->setEditText(QString());
    return true;
}

bool EditorClasificacion::Requeridos()
{
    // Used only when the warehouse list exists. The first empty field is marked, reported and
    // focused, and the check stops there.
    auto falta = [](QWidget *caja, const QString &texto) {
        ModEstandar::MarcarCampo(caja, true);
        Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion);
        caja->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (txtdescripcion->text().trimmed().isEmpty())
        return falta(txtdescripcion, u"La descripción es requerido,"_s);
    if (txtNombreAlmacen->currentText().trimmed().isEmpty())
        return falta(txtNombreAlmacen, u"El Almacen es requerido,"_s);
    return true;
}

bool EditorClasificacion::AlmacenElegido(std::optional<qint32> *almacen)
{
    // If the typed text matches the selected item, that item's number is used. Any other text,
    // such as 'CENTRAL' edited to 'CENTRA', is looked up by name through ResolverAlmacen. The
    // output is cleared first so no earlier value survives.
    almacen->reset();
    const int indice = txtNombreAlmacen->currentIndex();
    if (indice >= 0 && txtNombreAlmacen->itemText(indice) == txtNombreAlmacen->currentText()) {
        *almacen = txtNombreAlmacen->itemData(indice).toInt();
        return true;
    }
    ErrorBD error;
    if (!ReglasUsuario::ResolverAlmacen(txtNombreAlmacen->currentText(), almacen, &error)) {
        FalloBD(u"LlenarCampos_txtNombreAlmacen"_s, error);
        return false;
    }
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
    // The key starts as m_clave. On an add, AgregarClasificacion receives the row by pointer and
    // may give it another number, which is why the box and the message use fila.clave.
    FilaClasificacion fila{m_clave, txtdescripcion->text(), std::nullopt};
    // Requeridos and AlmacenElegido run only where the warehouse list exists; the other catalogs
    // save with no warehouse.
    if (txtNombreAlmacen && (!Requeridos() || !AlmacenElegido(&fila.almacen)))
        return;

    ErrorBD error;
    const Resultado resultado = m_agregar ? AgregarClasificacion(*m_miembro.catalogo, &fila, &error)
                                          : ModificarClasificacion(*m_miembro.catalogo, fila, &error);
    // A rejected save and a failed one both end in the database-error message. After Repetido or
    // NoExiste the form stays open for another try.
    switch (resultado) {
    case Resultado::Hecho:
        txtClave->setText(QString::number(fila.clave));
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
    case Resultado::Rechazado:
    case Resultado::Fallo:
        FalloBD(u"cmdAceptar_Click"_s, error);
        break;
    }
}

// The mode and key come from the static opcion and Clave, which frmGridMarcas sets just before
// opening this form.
frmMarcas::frmMarcas(QWidget *parent)
    : EditorClasificacion(MiembroMarcas(), opcion == u"Nuevo", opcion == u"Modificar", Clave, parent)
{
}

frmSecciones::frmSecciones(QWidget *parent)
    : EditorClasificacion(MiembroSecciones(), opcion == u"Nuevo", opcion == u"Modificar", Clave, parent)
{
}

// Locations use a number for the mode: 1 adds, 2 modifies, and any other value opens the form
// read-only.
frmUbicaciones::frmUbicaciones(QWidget *parent)
    : EditorClasificacion(MiembroUbicaciones(), Action == 1, Action == 2, Clave, parent)
{
}

// Browsers -------------------------------------------------------------------

frmGridMarcas::frmGridMarcas(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridMarcas"_s,
              .titulo = u"Catálogo de Marcas"_s,
              .consulta = u"SELECT MARCA, DESCRIPCION FROM MARCAS"_s,
              .orden = u"ORDER BY MARCA"_s,
              .columnas = {{u"MARCA"_s, 1100}, {u"DESCRIPCION"_s, 4500}},
              .busqueda = {u"MARCA"_s, u"DESCRIPCION"_s},
              .tabla = u"MARCAS"_s,
              .campoClave = u"MARCA"_s,
              .preguntaEliminar = u"¿Esta seguro de Eliminar la Marca: -- "_s,
              .tituloModificar = u"Actualización de Registros de Marcas"_s,
              .tituloEliminar = u"Eliminando Registros de Marcas"_s,
              .camposExportar = {u"MARCA"_s, u"DESCRIPCION"_s},
          },
          parent)
{
}

void frmGridMarcas::Agregar()
{
    // Key 0 is only a placeholder, because in add mode Form_Load replaces it with SiguienteClave.
    frmMarcas::opcion = u"Nuevo"_s;
    frmMarcas::Clave = 0;
    EditorSimple::AbrirNuevo(u"frmMarcas"_s);
}

void frmGridMarcas::Modificar(const QString &clave)
{
    // 'clave' is the grid's text for the current row, turned into a number by ClaveDe.
    frmMarcas::opcion = u"Modificar"_s;
    frmMarcas::Clave = ClaveDe(clave);
    EditorSimple::AbrirNuevo(u"frmMarcas"_s);
}

frmGridSecciones::frmGridSecciones(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridSecciones"_s,
              .titulo = u"Catálogo de Secciones"_s,
              .consulta = u"SELECT SECCION, DESCRIPCION FROM SECCIONES"_s,
              .orden = u"ORDER BY SECCION"_s,
              .columnas = {{u"SECCION"_s, 1100}, {u"DESCRIPCION"_s, 4500}},
              .busqueda = {u"SECCION"_s, u"DESCRIPCION"_s},
              .tabla = u"SECCIONES"_s,
              .campoClave = u"SECCION"_s,
              .preguntaEliminar = u"¿Esta seguro de Eliminar la Sección: -- "_s,
              .tituloModificar = u"Actualización de Registros de Secciones"_s,
              .tituloEliminar = u"Eliminando Registros de Secciones"_s,
              .camposExportar = {u"SECCION"_s, u"DESCRIPCION"_s},
          },
          parent)
{
}

// Same hand-off as the brand grid: the statics are written first because the section editor reads
// them while it is being built.
void frmGridSecciones::Agregar()
{
    frmSecciones::opcion = u"Nuevo"_s;
    frmSecciones::Clave = 0;
    EditorSimple::AbrirNuevo(u"frmSecciones"_s);
}

void frmGridSecciones::Modificar(const QString &clave)
{
    frmSecciones::opcion = u"Modificar"_s;
    frmSecciones::Clave = ClaveDe(clave);
    EditorSimple::AbrirNuevo(u"frmSecciones"_s);
}

// The LEFT JOIN keeps locations whose warehouse is missing, with an empty ALMACEN column.
// DESCRIPCION is a column of both joined tables, so the search fields take the U. prefix.
frmGridUbicaciones::frmGridUbicaciones(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridUbicaciones"_s,
              .titulo = u"Catálogo de Ubicaciones"_s,
              // ALMACENES keeps its key as text, UBICACIONES as a number.
              .consulta = u"SELECT U.UBICACION, U.DESCRIPCION, AL.DESCRIPCION AS ALMACEN FROM UBICACIONES AS U "
                          u"LEFT JOIN ALMACENES AS AL ON AL.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5))"_s,
              .orden = u"ORDER BY U.UBICACION"_s,
              .columnas = {{u"UBICACION"_s, 1100}, {u"DESCRIPCION"_s, 3500}, {u"ALMACEN"_s, 2150}},
              .busqueda = {u"UBICACION"_s, u"DESCRIPCION"_s},
              .tabla = u"UBICACIONES"_s,
              .campoClave = u"UBICACION"_s,
              .preguntaEliminar = u"¿Esta seguro de Eliminar la Ubicación: -- "_s,
              .tituloModificar = u"Actualización de Registros de Ubicaciones"_s,
              .tituloEliminar = u"Eliminando Registros de Ubicaciones"_s,
              .camposExportar = {u"UBICACION"_s, u"DESCRIPCION"_s, u"ALMACEN"_s},
              .prefijoBusqueda = u"U."_s,
          },
          parent)
{
}

void frmGridUbicaciones::Agregar()
{
    // Same hand-off as the other grids, with Action in place of opcion.
    frmUbicaciones::Action = 1;
    frmUbicaciones::Clave = 0;
    EditorSimple::AbrirNuevo(u"frmUbicaciones"_s);
}

void frmGridUbicaciones::Modificar(const QString &clave)
{
    frmUbicaciones::Action = 2;
    frmUbicaciones::Clave = ClaveDe(clave);
    EditorSimple::AbrirNuevo(u"frmUbicaciones"_s);
}
