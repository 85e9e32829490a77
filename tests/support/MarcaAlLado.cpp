/*
 * Drives the brand editor in a test area beside the window under test. Construction registers the
 * catalog windows and routes windows opened by name into 'area'. Abrir opens the editor for a new
 * brand and places it, and Capturar types a name and presses Aceptar. Destruction undoes the
 * routing.
 */
#include "MarcaAlLado.h"

#include "BaseDePrueba.h"
#include "DosSubventanas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmMarcas.h"
#include "core/shell/ModVentanas.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

MarcaAlLado::MarcaAlLado()
{
    RegistroCatalogos::RegistrarVentanas();
    ModVentanas::UsarArea(&area);
}

MarcaAlLado::~MarcaAlLado()
{
    ModVentanas::UsarArea(nullptr);
    CerrarYQuitar({u"frmMarcas"_s});
    // Takes the test's window out of the area before the area, a member, is destroyed along with
    // its sub-windows; the QPointer skips a window that is already gone.
    if (m_metida)
        m_metida->setParent(nullptr);
}

void MarcaAlLado::Meter(QWidget *ventana)
{
    m_metida = ventana;
    area.addSubWindow(ventana);
}

bool MarcaAlLado::Abrir(QWidget *ventana)
{
    // Set before Mostrar so the form opens for a new brand.
    frmMarcas::opcion = u"Nuevo"_s;
    editor = qobject_cast<EditorClasificacion *>(ModVentanas::Mostrar(u"frmMarcas"_s));
    auto *suyo = editor ? qobject_cast<QMdiSubWindow *>(editor->parentWidget()) : nullptr;
    // Fails unless the editor came up as a sub-window of this very area.
    if (!suyo || suyo->mdiArea() != &area)
        return false;
    if (auto *marco = qobject_cast<QMdiSubWindow *>(ventana->parentWidget()))
        return DosSubventanas::LadoALado(area, marco, suyo);
    area.move(ventana->frameGeometry().topRight() + QPoint(10, 0));
    area.show();
    if (!QTest::qWaitForWindowExposed(&area))
        return false;
    ventana->activateWindow();
    return QTest::qWaitForWindowActive(ventana);
}

void MarcaAlLado::Capturar(const QString &nombre)
{
    QVERIFY(editor);
    if (!area.isActiveWindow()) {
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
    }
    ClicPorLaVentana(editor->txtdescripcion);
    TeclearEnFoco(nombre);
    ClicPorLaVentana(editor->cmdAceptar);
}

bool MarcaAlLado::Cerrado() const
{
    return QTest::qWaitFor([this] { return editor.isNull(); });
}

qint64 MarcaAlLado::Guardadas(const QString &nombre)
{
    return ValorEntero(u"SELECT COUNT(*) FROM MARCAS WHERE DESCRIPCION = ?"_s, {nombre});
}
