/*
 * Tests the permission gate behind the main window's toolbar menus by triggering each menu entry's
 * action and checking which registered windows opened and which messages were recorded. For each
 * engine row, init opens a test database, adds a column through AgregarColumnaImportaCat,
 * registers the menu's windows, makes CAJERO the session user and shows a new MIDZorvat. Each test
 * writes the user's permission row with CrearUsuario or CambiarPermisos between choices, so every
 * choice is judged against the row as it stands at that moment. MensajesGrabadora captures the
 * messages. cleanup resets the shared ModEstandar state so the next row starts the same way.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"
#include "UsuariosPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmAbout.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Login used as the session user by most tests; init sets it and the tests create its permission
// row.
const QString Cajero = u"CAJERO"_s;
// The denial text names the login, so it only matches while CAJERO is the session user;
// usuariosPacDelAdministrador builds its own text for other logins.
const QString Denegado = u"CAJERO no tiene permisos para este modulo"_s;

// The messages shown, with their icon and buttons when they are not those
// of the denial message.
QStringList Mostrados(const MensajesGrabadora &mensajes)
{
    // Informacion is the icon left out, so a denial shows as a bare "title | text" and compares
    // directly with titulo + " | " + Denegado.
    return Vistos(mensajes, Mensajes::Icono::Informacion);
}

// The windows of the menu that are open now.
QStringList Abiertas()
{
    // Probes names in VentanasDelMenu order and then frmAbout, so the result follows that list and
    // not the order of opening; lecturaFallida therefore expects frmGridConceptos before frmAbout.
    QStringList abiertas;
    const QStringList nombres = VentanasDelMenu() << u"frmAbout"_s;
    for (const QString &nombre : nombres)
        if (ModVentanas::Abierta(nombre))
            abiertas << nombre;
    return abiertas;
}

// A permission map with every column from ModPermisos::Columnas set to valor. Tests start from
// Todas(0) or Todas(1) and then override single columns such as PTODOS.
QVariantMap Todas(int valor)
{
    QVariantMap permisos;
    for (const QString &columna : ModPermisos::Columnas())
        permisos.insert(columna, valor);
    return permisos;
}

} // namespace

// The permission gate of the toolbar, driven through the main window's
// buttons and menu entries.
class tst_MenuPermisos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fetches motor, so every data function must add a motor column. permisoConcedidoMientras_data
    // does this through AgregarMotores.
    void init();
    void cleanup();

    void entradaSigueASuColumna_data();
    void entradaSigueASuColumna();
    void valoresDelPermiso_data();
    void valoresDelPermiso();
    void usuariosPacDelAdministrador_data();
    void usuariosPacDelAdministrador();
    void permisoConcedidoMientras_data() { AgregarMotores(); }
    void permisoConcedidoMientras();
    void unaSolaInstancia_data();
    void unaSolaInstancia();
    void cerrarPregunta_data();
    void cerrarPregunta();
    void caraDeBotonRefrescaPrecio_data();
    void caraDeBotonRefrescaPrecio();
    void textoDesconocido_data();
    void textoDesconocido();
    void lecturaFallida_data();
    void lecturaFallida();
    void administradorSembrado_data();
    void administradorSembrado();

private:
    // Looks only in the menus of m_ventana->Botones and skips buttons without a menu. It compares
    // the exact text, returns the first match, and returns nullptr when nothing matches.
    QAction *Accion(const QString &texto) const;
    // A failed check returns from Elegir only and marks the test failed. trigger() runs the same
    // handler as choosing the entry with the mouse.
    void Elegir(const QString &texto);
    void CerrarTodas();

    // Opened again in init for each data row and cleaned in cleanup.
    BaseDePrueba m_base;
    // Created anew in each init and destroyed first in cleanup.
    std::unique_ptr<MIDZorvat> m_ventana;
};

void tst_MenuPermisos::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(AgregarColumnaImportaCat());
    RegistrarVentanasFalsas(VentanasDelMenu(), true);
    // The gate reads this login. PermisoPrecio starts at 0 so a test can see whether a click sets
    // it to 1.
    ModEstandar::UsuarioSesion = Cajero;
    ModEstandar::PermisoPrecio = 0;
    m_ventana = std::make_unique<MIDZorvat>();
    m_ventana->show();
    // Mouse clicks on the toolbar buttons need the window to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
}

void tst_MenuPermisos::cleanup()
{
    m_ventana.reset();
    QuitarVentanas(VentanasDelMenu());
    m_base.Limpiar();
    OlvidarBaseDePrueba();
    // cerrarPregunta sets ProcesoTerminado and tests change PermisoPrecio and UsuarioSesion, so
    // all three are reset for the next row.
    ModEstandar::PermisoPrecio = 0;
    ModEstandar::ProcesoTerminado = false;
    ModEstandar::UsuarioSesion.clear();
}

QAction *tst_MenuPermisos::Accion(const QString &texto) const
{
    for (QToolButton *boton : m_ventana->Botones)
        if (boton->menu())
            for (QAction *accion : boton->menu()->actions())
                if (accion->text() == texto)
                    return accion;
    return nullptr;
}

void tst_MenuPermisos::Elegir(const QString &texto)
{
    QAction *accion = Accion(texto);
    QVERIFY2(accion, qPrintable(texto));
    QVERIFY2(accion->isEnabled(), qPrintable(texto));
    accion->trigger();
}

void tst_MenuPermisos::CerrarTodas()
{
    m_ventana->mdiArea->closeAllSubWindows();
    // Polls until nothing is open, because closing is not necessarily complete when
    // closeAllSubWindows returns.
    QTRY_COMPARE(Abiertas(), QStringList());
}

void tst_MenuPermisos::entradaSigueASuColumna_data()
{
    // One row per engine and entry. columna is empty for the three PAC entries, which have no
    // column. conTodos marks the entries that PTODOS alone opens. titulo is the title of the
    // denial message.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<bool>("conTodos");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("titulo");
    struct Fila {
        const char *texto, *columna;
        bool conTodos;
        const char *ventana, *titulo;
    };
    const QList<Fila> filas = {
        {"Conceptos", "PCONCEPTOS", false, "frmGridConceptos", "Kantelo"},
        {"Sucursales", "PSUCURSALES", false, "frmGridSucursal", "Kantelo"},
        {"Almacenes", "PALMACENES", false, "frmGridAlmacenes", "Kantelo"},
        {"Articulos", "PARTICULOS", false, "FrmGridArticulos", "Kantelo"},
        {"Clientes", "PCLIENTES", false, "frmGridClientes", "Kantelo"},
        {"Marcas", "PMARCAS", false, "frmGridMarcas", "Kantelo"},
        {"Secciones", "PSECCIONES", false, "frmGridSecciones", "Kantelo"},
        {"Ubicaciones", "PUBICACIONES", false, "frmGridUbicaciones", "Kantelo"},
        {"Proveedores", "PPROVEEDORES", false, "frmGridProveedores", "Kantelo"},
        {"Registro de Compra", "PREGCOMPRA", false, "frmGridRegistroCompra", "Kantelo"},
        {"Pagos Proveedores", "PPAGOSPROVEEDOR", false, "frmGridPagarProveedor", "Kantelo"},
        {"Movimientos al Inventario", "PMOVINVENTARIO", false, "frmGridMovimientosInv", "Kantelo"},
        {"Devoluciones al Proveedor", "PDEVPROVEEDOR", false, "frmGridDevolucionesProveedor", "Kantelo"},
        {"Venta Mostrador", "PVENTAMOSTRADOR", false, "frmVentaMostrador", "Kantelo"},
        {"Cotización", "PCOTIZACION", false, "FrmGridCotizaciones", "Kantelo"},
        {"Factura", "PFACTURA", false, "FrmGridFacturas", "Kantelo"},
        {"Recepción de Pagos", "PFACTURA", false, "FrmGridRPagos", "Kantelo"},
        {"Nota de Credito", "PNOTACREDITO", false, "FrmGridNotasDeCredito", "Kantelo"},
        {"Surtimiento De Mercancia", "PVENTAMOSTRADOR", false, "frmSurtimientoDeMercancia", "Kantelo"},
        {"Caja", "PCAJA", false, "frmGridCaja", "Kantelo"},
        {"Abonos", "PABONOS", false, "FrmGridPagosClientes", "Kantelo"},
        {"Reporte de Inventario", "PREPINVENTARIO", false, "frmRepInventario", "Kantelo"},
        {"Reporte de Compras", "PREPCOMPRAS", false, "FrmRepRCompras", "Kantelo"},
        {"Reporte de Kardex", "PREPKARDEX", false, "frmRepKardex", "Kantelo"},
        {"Reporte de Ventas", "PREPVENTAS", false, "FrmReporteVentas", "Kantelo"},
        {"Reporte de Cobranza", "PREPCOBRANZA", true, "FrmReporteCobranza", "Kantelo"},
        {"Reporte de Corte de Caja", "PREPCORTECAJA", true, "frmRepCorteCaja", "Kantelo"},
        {"Reporte de Series Surtidas", "PREPVENTAS", true, "frmReporteDeSeriesSurtidas", "Kantelo"},
        {"Usuarios", "PUSUARIOS", false, "frmGridUsuarios", "Kantelo"},
        {"Respaldo", "PRESPALDO", false, "FrmRespaldoZorvat", "Kantelo"},
        {"Importar", "PIMPORTAR", false, "frmImpExp", "Kantelo"},
        {"Impresoras", "PIMPRESORAS", false, "frmImpresoras", "Kantelo"},
        {"Catálogos 4.0", "PIMPORTACAT", true, "frmImportaCatalogos40", "ZORVATCFDIF"},
        {"Usuarios PAC", "", true, "frmGridUsuariosPac", "ZORVATCFDIF"},
        {"Direcciones PAC", "", true, "frmGridPacs", "ZORVATCFDIF"},
        {"Manifiesto DFacture", "", true, "frmManifiestoDfacture", "ZORVATCFDIF"},
    };
    // fromUtf8 keeps the accents of texts such as "Cotización". The other fields are plain ASCII.
    for (const QString &m : BaseDePrueba::Motores())
        for (const Fila &f : filas)
            QTest::newRow(NombreFila(m, f.texto))
                << m << QString::fromUtf8(f.texto) << QString::fromLatin1(f.columna) << f.conTodos
                << QString::fromLatin1(f.ventana) << QString::fromLatin1(f.titulo);
}

void tst_MenuPermisos::entradaSigueASuColumna()
{
    QFETCH(QString, texto);
    QFETCH(QString, columna);
    QFETCH(bool, conTodos);
    QFETCH(QString, ventana);
    QFETCH(QString, titulo);
    MensajesGrabadora mensajes;
    // Every column starts at 0, so the only grant in the first phase is the entry's own column.
    QVERIFY(CrearUsuario(Cajero, Todas(0)));

    // Its own column alone opens it.
    if (!columna.isEmpty()) {
        QVERIFY(CambiarPermisos(Cajero, {{columna, 1}}));
        Elegir(texto);
        QCOMPARE(Abiertas(), QStringList{ventana});
        QCOMPARE(Mostrados(mensajes), QStringList());
        CerrarTodas();
    }

    // Every other column does not.
    QVariantMap demas = Todas(1);
    // Every column is 1 except PTODOS and the entry's own. For the PAC entries this is all columns
    // but PTODOS, and CAJERO is still denied.
    demas.insert(u"PTODOS"_s, 0);
    if (!columna.isEmpty())
        demas.insert(columna, 0);
    QVERIFY(CambiarPermisos(Cajero, demas));
    Elegir(texto);
    QCOMPARE(Abiertas(), QStringList());
    QCOMPARE(Mostrados(mensajes), QStringList{titulo + u" | "_s + Denegado});
    // Cleared so the last phase counts only its own message.
    mensajes.limpiar();

    // The all-functions flag alone opens only the entries that name it.
    QVariantMap todos = Todas(0);
    todos.insert(u"PTODOS"_s, 1);
    QVERIFY(CambiarPermisos(Cajero, todos));
    Elegir(texto);
    // For example, "Reporte de Cobranza" opens FrmReporteCobranza with only PTODOS set, while
    // "Caja" shows "Kantelo | " plus the denial text.
    QCOMPARE(Abiertas(), conTodos ? QStringList{ventana} : QStringList());
    QCOMPARE(Mostrados(mensajes), conTodos ? QStringList() : QStringList{titulo + u" | "_s + Denegado});
}

void tst_MenuPermisos::valoresDelPermiso_data()
{
    // Only the value 1 opens. 0, NULL, 2 and -1 are all treated as denied.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("abre");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "1 abre")) << m << QVariant(1) << true;
        QTest::newRow(NombreFila(m, "0")) << m << QVariant(0) << false;
        QTest::newRow(NombreFila(m, "NULL")) << m << QVariant() << false;
        QTest::newRow(NombreFila(m, "2")) << m << QVariant(2) << false;
        QTest::newRow(NombreFila(m, "-1")) << m << QVariant(-1) << false;
    }
}

void tst_MenuPermisos::valoresDelPermiso()
{
    QFETCH(QVariant, valor);
    QFETCH(bool, abre);
    MensajesGrabadora mensajes;
    // Only PCAJA and PEMPRESA receive the row's value. The other columns are left as CrearUsuario
    // sets them.
    QVERIFY(CrearUsuario(Cajero, {{u"PCAJA"_s, valor}, {u"PEMPRESA"_s, valor}}));
    const QStringList denegado = abre ? QStringList() : QStringList{u"Kantelo | "_s + Denegado};

    Elegir(u"Caja"_s);
    QCOMPARE(Abiertas(), abre ? QStringList{u"frmGridCaja"_s} : QStringList());
    QCOMPARE(Mostrados(mensajes), denegado);
    CerrarTodas();
    mensajes.limpiar();

    // The first toolbar button is clicked directly rather than through a menu. The test expects it
    // to be gated by PEMPRESA and to open frmEmpresasuc.
    QTest::mouseClick(m_ventana->Botones[0], Qt::LeftButton);
    QCOMPARE(Abiertas(), abre ? QStringList{u"frmEmpresasuc"_s} : QStringList());
    QCOMPARE(Mostrados(mensajes), denegado);
}

void tst_MenuPermisos::usuariosPacDelAdministrador_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("abre");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "ADMIN como se sembró")) << m << "ADMIN" << true;
        QTest::newRow(NombreFila(m, "admin en minúsculas")) << m << "admin" << false;
        QTest::newRow(NombreFila(m, "Admin")) << m << "Admin" << false;
    }
}

void tst_MenuPermisos::usuariosPacDelAdministrador()
{
    QFETCH(QString, login);
    QFETCH(bool, abre);
    // The seeded administrator has every permission but PTODOS; the
    // database finds his row whatever the case of the login.
    MensajesGrabadora mensajes;
    // No row is created here. The seeded ADMIN row is used, and only the exact "ADMIN" login
    // opens, although the lookup ignores case.
    ModEstandar::UsuarioSesion = login;
    const QStringList denegado =
        abre ? QStringList() : QStringList{u"ZORVATCFDIF | "_s + login + u" no tiene permisos para este modulo"_s};
    Elegir(u"Usuarios PAC"_s);
    QCOMPARE(Abiertas(), abre ? QStringList{u"frmGridUsuariosPac"_s} : QStringList());
    QCOMPARE(Mostrados(mensajes), denegado);
    // The endpoints entry follows the same gate.
    CerrarTodas();
    mensajes.limpiar();
    Elegir(u"Direcciones PAC"_s);
    QCOMPARE(Abiertas(), abre ? QStringList{u"frmGridPacs"_s} : QStringList());
    QCOMPARE(Mostrados(mensajes), denegado);
    // So does the agreement's.
    CerrarTodas();
    mensajes.limpiar();
    Elegir(u"Manifiesto DFacture"_s);
    QCOMPARE(Abiertas(), abre ? QStringList{u"frmManifiestoDfacture"_s} : QStringList());
    QCOMPARE(Mostrados(mensajes), denegado);
}

void tst_MenuPermisos::permisoConcedidoMientras()
{
    MensajesGrabadora mensajes;
    // The row starts denied, so the first choice records one denial.
    QVERIFY(CrearUsuario(Cajero, {{u"PCAJA"_s, 0}}));
    Elegir(u"Caja"_s);
    QCOMPARE(Abiertas(), QStringList());

    // Another workstation grants it: the next choice reads it.
    QVERIFY(CambiarPermisos(Cajero, {{u"PCAJA"_s, 1}}));
    Elegir(u"Caja"_s);
    QCOMPARE(Abiertas(), QStringList{u"frmGridCaja"_s});
    CerrarTodas();

    QVERIFY(CambiarPermisos(Cajero, {{u"PCAJA"_s, 0}}));
    Elegir(u"Caja"_s);
    QCOMPARE(Abiertas(), QStringList());
    // The recorder is never cleared, so it holds the first and the last denials. The granted
    // choice in between adds none.
    QCOMPARE(Mostrados(mensajes), QStringList(2, u"Kantelo | "_s + Denegado));
}

void tst_MenuPermisos::unaSolaInstancia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("hijaMdi");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "hija del área")) << m << true;
        QTest::newRow(NombreFila(m, "ventana propia")) << m << false;
    }
}

void tst_MenuPermisos::unaSolaInstancia()
{
    QFETCH(bool, hijaMdi);
    int creadas = 0;
    // Replaces the factory registered in init with one that counts creations. hijaMdi decides
    // whether the widget is placed in an MDI subwindow.
    ModVentanas::Registrar(
        u"frmGridCaja"_s,
        [&creadas] {
            ++creadas;
            return new QWidget;
        },
        hijaMdi);
    QVERIFY(CrearUsuario(Cajero, {{u"PCAJA"_s, 1}}));

    Elegir(u"Caja"_s);
    // A QPointer becomes null once the widget is deleted, and the check after the close relies on
    // that.
    QPointer<QWidget> primera = ModVentanas::Abierta(u"frmGridCaja"_s);
    QVERIFY(primera);
    QVERIFY(primera->isVisible());
    QCOMPARE(qobject_cast<QMdiSubWindow *>(primera->parentWidget()) != nullptr, hijaMdi);
    // Another window comes in front; choosing the entry brings the first back.
    Elegir(u"Acerca de"_s);
    Elegir(u"Caja"_s);
    QCOMPARE(creadas, 1);
    QCOMPARE(ModVentanas::Abierta(u"frmGridCaja"_s), primera.data());
    if (hijaMdi) {
        // Two subwindows, this one and the About window. A second Caja window would make three.
        QCOMPARE(m_ventana->mdiArea->subWindowList().size(), 2);
        QCOMPARE(m_ventana->mdiArea->activeSubWindow()->widget(), primera.data());
    }

    // Closed, the next choice makes it anew.
    if (hijaMdi)
        primera->parentWidget()->close();
    else
        primera->close();
    // Waits for the deferred deletion that follows the close.
    QTRY_VERIFY(!primera);
    Elegir(u"Caja"_s);
    QCOMPARE(creadas, 2);
    QVERIFY(ModVentanas::Abierta(u"frmGridCaja"_s));
    if (hijaMdi)
        QTRY_COMPARE(m_ventana->mdiArea->subWindowList().size(), 2);
}

void tst_MenuPermisos::cerrarPregunta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("si");
    // The third row shows that the close question needs no permission row for the user.
    QTest::addColumn<bool>("conFila");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "Sí termina")) << m << true << true;
        QTest::newRow(NombreFila(m, "No deja todo igual")) << m << false << true;
        QTest::newRow(NombreFila(m, "Sí sin fila del usuario")) << m << true << false;
    }
}

void tst_MenuPermisos::cerrarPregunta()
{
    QFETCH(bool, si);
    QFETCH(bool, conFila);
    if (conFila)
        QVERIFY(CrearUsuario(Cajero, {{u"PCAJA"_s, 1}}));
    MensajesGrabadora mensajes;
    // The answer is set before the click so the question returns at once.
    mensajes.Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    // The eighth button asks the close question. Yes marks the process terminated and closes the
    // connection; No leaves both as they were.
    QTest::mouseClick(m_ventana->Botones[7], Qt::LeftButton);
    QCOMPARE(mensajes.mensajes().size(), 1);
    const auto &pregunta = mensajes.mensajes().first();
    QCOMPARE(pregunta.texto, u"En estos momentos se cerrará la aplicación"_s);
    QCOMPARE(pregunta.titulo, u"Kantelo"_s);
    QCOMPARE(pregunta.icono, Mensajes::Icono::Ninguno);
    QCOMPARE(pregunta.botones, Mensajes::Botones::SiNo);
    QCOMPARE(ModEstandar::ProcesoTerminado, si);
    QCOMPARE(ModEstandar::ConexionAbierta(), !si);
    // The window stays visible even after Yes; only the flags change.
    QCOMPARE(m_ventana->isVisible(), true);
}

void tst_MenuPermisos::caraDeBotonRefrescaPrecio_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("indice");
    // Buttons 2 to 7 are found by their object names Toolbar1_2 to Toolbar1_7.
    for (const QString &m : BaseDePrueba::Motores())
        for (int indice = 2; indice <= 7; ++indice)
            QTest::newRow(NombreFila(m, QByteArray("botón " + QByteArray::number(indice)).constData()))
                << m << indice;
}

void tst_MenuPermisos::caraDeBotonRefrescaPrecio()
{
    QFETCH(int, indice);
    MensajesGrabadora mensajes;
    QVERIFY(CrearUsuario(Cajero, Todas(1)));
    QToolButton *boton = m_ventana->findChild<QToolButton *>(u"Toolbar1_"_s + QString::number(indice));
    QVERIFY(boton);
    // The click opens the button's menu and reads the permission with it.
    QVERIFY(ClicEnCara(boton));
    // Todas(1) grants PPRECIO, so the click reads 1.
    QCOMPARE(int(ModEstandar::PermisoPrecio), 1);

    // A NULL PPRECIO reads as 0, in the same way NULL denies in valoresDelPermiso.
    QVERIFY(CambiarPermisos(Cajero, {{u"PPRECIO"_s, QVariant()}}));
    QVERIFY(ClicEnCara(boton));
    QCOMPARE(int(ModEstandar::PermisoPrecio), 0);
    QCOMPARE(Abiertas(), QStringList());
    QCOMPARE(Mostrados(mensajes), QStringList());
}

void tst_MenuPermisos::textoDesconocido_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Each text differs from a real entry only by case, a leading blank, being a disabled
        // entry or being empty. None of them matches exactly, so nothing opens.
        QTest::newRow(NombreFila(m, "otro caso")) << m << "caja";
        QTest::newRow(NombreFila(m, "con blancos")) << m << " Caja";
        QTest::newRow(NombreFila(m, "entrada apagada")) << m << "Venta Tiempo Aire";
        QTest::newRow(NombreFila(m, "vacío")) << m << "";
    }
}

void tst_MenuPermisos::textoDesconocido()
{
    QFETCH(QString, texto);
    MensajesGrabadora mensajes;
    QVERIFY(CrearUsuario(Cajero, Todas(1)));
    // Calling the slot directly skips Elegir's enabled check, so the disabled entry's text can
    // reach the gate.
    m_ventana->Toolbar1_ButtonMenuClick(texto);
    QCOMPARE(Abiertas(), QStringList());
    QCOMPARE(Mostrados(mensajes), QStringList());
    QCOMPARE(int(ModEstandar::PermisoPrecio), 1); // read before the text is compared
}

void tst_MenuPermisos::lecturaFallida_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("visto");
    const QString aviso = u"Kantelo | No se pudieron leer los permisos de CAJERO, intentelo nuevamente\r\n"_s;
    const QString exclamacion = Senas(Mensajes::Icono::Exclamacion);
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "fila borrada")) << m << "borrada" << u"Kantelo | "_s + Denegado;
        QTest::newRow(NombreFila(m, "sin conexión")) << m << "conexion" << aviso + u"*"_s + exclamacion;
        QTest::newRow(NombreFila(m, "columna faltante"))
            << m << "columna" << aviso + u"Faltan columnas en USUARIOS: PCAJA"_s + exclamacion;
    }
}

void tst_MenuPermisos::lecturaFallida()
{
    QFETCH(QString, caso);
    QFETCH(QString, visto);
    QVERIFY(CrearUsuario(Cajero, Todas(1)));
    // Set to 1 so the test can see whether a failed read resets it.
    ModEstandar::PermisoPrecio = 1;
    if (caso == u"borrada")
        QVERIFY(Ejecutar(u"DELETE FROM USUARIOS WHERE LOGIN = ?"_s, {Cajero}));
    if (caso == u"columna")
        QVERIFY(Ejecutar(u"ALTER TABLE USUARIOS DROP COLUMN PCAJA"_s));
    if (caso == u"conexion")
        ModEstandar::ConexionPrincipal().close();

    MensajesGrabadora mensajes;
    Elegir(u"Caja"_s);
    QCOMPARE(Abiertas(), QStringList());
    QCOMPARE(mensajes.mensajes().size(), 1);
    // "*" stands for the driver's own text.
    const QString mostrado = Mostrados(mensajes).first();
    // For example, the connection case splits into the warning start and the exclamation tail
    // around the driver text. A pattern without "*" gives one part, so both checks demand the
    // whole text.
    const QStringList partes = visto.split(u'*');
    QVERIFY2(mostrado.startsWith(partes.first()) && mostrado.endsWith(partes.last()), qPrintable(mostrado));
    // A row that cannot be read grants no price changes.
    QCOMPARE(int(ModEstandar::PermisoPrecio), caso == u"columna" ? 1 : 0);

    // What needs no permission, or a column that could be read, still works.
    mensajes.limpiar();
    // "Acerca de" needs no permission. With only PCAJA dropped, the other columns still read, so
    // Conceptos opens too.
    Elegir(u"Acerca de"_s);
    if (caso == u"columna")
        Elegir(u"Conceptos"_s);
    QCOMPARE(Abiertas(), caso == u"columna" ? QStringList({u"frmGridConceptos"_s, u"frmAbout"_s})
                                            : QStringList{u"frmAbout"_s});
    QCOMPARE(Mostrados(mensajes), QStringList());
}

void tst_MenuPermisos::administradorSembrado_data()
{
    QTest::addColumn<QString>("motor");
    // An empty map leaves the seeded row as it is. NULLs stand for a row seeded before the columns
    // existed. Zeros stand for grants the user editor removed, and these must survive.
    QTest::addColumn<QVariantMap>("antes");   // ADMIN's columns before the start step
    QTest::addColumn<QVariantMap>("despues"); // after it
    QTest::addColumn<bool>("importa");        // "Catálogos 4.0" opens for him
    const QVariant nulo;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "base nueva")) << m << QVariantMap()
                                                  << QVariantMap{{u"PRECARGA"_s, 1}, {u"PIMPORTACAT"_s, 1}} << true;
        QTest::newRow(NombreFila(m, "sembrado antes de las columnas"))
            << m << QVariantMap{{u"PRECARGA"_s, nulo}, {u"PIMPORTACAT"_s, nulo}}
            << QVariantMap{{u"PRECARGA"_s, 1}, {u"PIMPORTACAT"_s, 1}} << true;
        // What the user editor took from him stays taken.
        QTest::newRow(NombreFila(m, "quitados a mano"))
            << m << QVariantMap{{u"PRECARGA"_s, 0}, {u"PIMPORTACAT"_s, 0}}
            << QVariantMap{{u"PRECARGA"_s, 0}, {u"PIMPORTACAT"_s, 0}} << false;
    }
}

void tst_MenuPermisos::administradorSembrado()
{
    QFETCH(QVariantMap, antes);
    QFETCH(QVariantMap, despues);
    QFETCH(bool, importa);
    const QString admin = u"ADMIN"_s;
    if (!antes.isEmpty())
        QVERIFY(CambiarPermisos(admin, antes));
    // Another user's undecided column is not the administrator's to fill.
    QVERIFY(CrearUsuario(Cajero, {{u"PRECARGA"_s, QVariant()}}));

    // The start's schema steps up to the one that brings PIMPORTACAT.
    MensajesGrabadora mensajes;
    // These are the start's schema steps, run in their order up to the one that adds PIMPORTACAT.
    ModEstandar::ActualizarEstructuraBD();
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    Mod_Tablas_Catalogos_33::ActualizarCamposCFDI33();
    QCOMPARE(mensajes.textos(), QStringList());

    // Every permission column but the all-functions flag.
    const ModPermisos::Permisos permisos = ModPermisos::Leer(admin);
    QCOMPARE(permisos.estado, ModPermisos::Permisos::Estado::Leidos);
    for (const QString &columna : ModPermisos::Columnas()) {
        // PTODOS is always expected to be 0. Other columns default to 1 unless despues names them;
        // for "quitados a mano" PRECARGA and PIMPORTACAT stay 0.
        const int esperado = columna == u"PTODOS"_s ? 0 : despues.value(columna, 1).toInt();
        QVERIFY2(permisos.Tiene(columna), qPrintable(columna));
        QCOMPARE(permisos.Valor(columna), esperado);
    }
    QVERIFY(Valor(u"SELECT PRECARGA FROM USUARIOS WHERE LOGIN = ?"_s, {Cajero}).isNull());

    ModEstandar::UsuarioSesion = admin;
    Elegir(u"Catálogos 4.0"_s);
    QCOMPARE(Abiertas(), importa ? QStringList{u"frmImportaCatalogos40"_s} : QStringList());
    // A denial adds exactly one message and an opened window adds none.
    QCOMPARE(Mostrados(mensajes).size(), importa ? 0 : 1);
}

KANTELO_PRUEBA(tst_MenuPermisos)
#include "tst_MenuPermisos.moc"
