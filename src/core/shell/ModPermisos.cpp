/*
 * Decides whether the signed-in user may open each menu window. It reads that user's USUARIOS row
 * into a column-to-value map and applies each entry's rule to it. The three outcomes are open,
 * deny, or unreadable, and each has its own message. Leer feeds Decidir, which feeds Aplicar.
 * Autorizar chains them for a menu entry, AutorizarVentana finds the entry by window name, and
 * AutorizarMantenimiento adds a password check after the backup permission.
 */
#include "ModPermisos.h"

#include "core/base/Dialogos.h"
#include "core/base/Mensajes.h"
#include "core/common/ClaveUsuarioBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/EsquemaInicial.h"

#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModPermisos {

namespace {

const QString Todos = u"PTODOS"_s;
const QString Zorvatcfdif = u"ZORVATCFDIF"_s;

} // namespace

// Only these columns are read into Permisos. One missing from the table is what MostrarSinLectura
// later reports.
const QStringList &Columnas()
{
    static const QStringList columnas = {
        u"PEMPRESA"_s,       u"PCONCEPTOS"_s,    u"PSUCURSALES"_s,
        u"PALMACENES"_s,     u"PARTICULOS"_s,    u"PCLIENTES"_s,
        u"PMARCAS"_s,        u"PSECCIONES"_s,    u"PUBICACIONES"_s,
        u"PPROVEEDORES"_s,   u"PREGCOMPRA"_s,    u"PPAGOSPROVEEDOR"_s,
        u"PMOVINVENTARIO"_s, u"PDEVPROVEEDOR"_s, u"PVENTAMOSTRADOR"_s,
        u"PCOTIZACION"_s,    u"PFACTURA"_s,      u"PNOTACREDITO"_s,
        u"PCAJA"_s,          u"PABONOS"_s,       u"PREPINVENTARIO"_s,
        u"PREPCOMPRAS"_s,    u"PREPKARDEX"_s,    u"PREPVENTAS"_s,
        u"PREPCOBRANZA"_s,   u"PREPCORTECAJA"_s, u"PUSUARIOS"_s,
        u"PRESPALDO"_s,      u"PIMPORTAR"_s,     u"PIMPRESORAS"_s,
        u"PPRECIO"_s,        u"PIMPORTACAT"_s,   Todos,
        u"PRECARGA"_s,
    };
    return columnas;
}

Permisos Leer(const QString &login)
{
    Permisos permisos;
    Consulta usuario(u"SELECT * FROM USUARIOS WHERE LOGIN = ?"_s);
    usuario << login;
    // A failed query leaves the state at its default, Fallo, with the database error kept for the
    // message.
    if (!usuario.Ejecutar()) {
        permisos.error = ErrorManejado::De(usuario.Error());
        return permisos;
    }
    // No row for the login is SinFila, which Decidir turns into a plain denial.
    if (!usuario.Siguiente()) {
        permisos.estado = Permisos::Estado::SinFila;
        return permisos;
    }
    const QSqlRecord fila = usuario.query().record();
    for (const QString &columna : Columnas()) {
        const int i = fila.indexOf(columna);
        // A column absent from the result is left out of valores, so Tiene reports it missing; a
        // NULL one is stored as 0.
        if (i >= 0)
            permisos.valores.insert(columna, fila.isNull(i) ? 0 : fila.value(i).toInt());
    }
    permisos.estado = Permisos::Estado::Leidos;
    return permisos;
}

qint16 PermisoPrecio(const Permisos &permisos)
{
    // Any state but Leidos gives 0, and the integer is narrowed to 16 bits.
    return permisos.estado == Permisos::Estado::Leidos ? static_cast<qint16>(permisos.Valor(u"PPRECIO"_s))
                                                       : 0;
}

const QList<Entrada> &Entradas()
{
    using enum Regla;
    // Read on every call, but used only when the static list is first built.
    const QString kantelo = Mensajes::TituloAplicacion;
    // Several entries share a column: "Recepción de Pagos" uses PFACTURA, "Surtimiento De
    // Mercancia" PVENTAMOSTRADOR, and "Reporte de Series Surtidas" PREPVENTAS. Entries with no
    // column depend on their rule alone.
    static const QList<Entrada> entradas = {
        {u"Conceptos"_s, u"frmGridConceptos"_s, u"PCONCEPTOS"_s, Columna, kantelo},
        {u"Sucursales"_s, u"frmGridSucursal"_s, u"PSUCURSALES"_s, Columna, kantelo},
        {u"Almacenes"_s, u"frmGridAlmacenes"_s, u"PALMACENES"_s, Columna, kantelo},
        {u"Articulos"_s, u"FrmGridArticulos"_s, u"PARTICULOS"_s, Columna, kantelo},
        {u"Clientes"_s, u"frmGridClientes"_s, u"PCLIENTES"_s, Columna, kantelo},
        {u"Marcas"_s, u"frmGridMarcas"_s, u"PMARCAS"_s, Columna, kantelo},
        {u"Secciones"_s, u"frmGridSecciones"_s, u"PSECCIONES"_s, Columna, kantelo},
        {u"Ubicaciones"_s, u"frmGridUbicaciones"_s, u"PUBICACIONES"_s, Columna, kantelo},
        {u"Proveedores"_s, u"frmGridProveedores"_s, u"PPROVEEDORES"_s, Columna, kantelo},
        {u"Registro de Compra"_s, u"frmGridRegistroCompra"_s, u"PREGCOMPRA"_s, Columna, kantelo},
        {u"Pagos Proveedores"_s, u"frmGridPagarProveedor"_s, u"PPAGOSPROVEEDOR"_s, Columna, kantelo},
        {u"Movimientos al Inventario"_s, u"frmGridMovimientosInv"_s, u"PMOVINVENTARIO"_s, Columna, kantelo},
        {u"Devoluciones al Proveedor"_s, u"frmGridDevolucionesProveedor"_s, u"PDEVPROVEEDOR"_s, Columna,
         kantelo},
        {u"Venta Mostrador"_s, u"frmVentaMostrador"_s, u"PVENTAMOSTRADOR"_s, Columna, kantelo},
        {u"Cotización"_s, u"FrmGridCotizaciones"_s, u"PCOTIZACION"_s, Columna, kantelo},
        {u"Factura"_s, u"FrmGridFacturas"_s, u"PFACTURA"_s, Columna, kantelo},
        {u"Recepción de Pagos"_s, u"FrmGridRPagos"_s, u"PFACTURA"_s, Columna, kantelo},
        {u"Nota de Credito"_s, u"FrmGridNotasDeCredito"_s, u"PNOTACREDITO"_s, Columna, kantelo},
        {u"Surtimiento De Mercancia"_s, u"frmSurtimientoDeMercancia"_s, u"PVENTAMOSTRADOR"_s, Columna,
         kantelo},
        {u"Venta Tiempo Aire"_s, u"frmGridRecargaTiempoAire"_s, u"PRECARGA"_s, Columna, kantelo},
        {u"Caja"_s, u"frmGridCaja"_s, u"PCAJA"_s, Columna, kantelo},
        {u"Abonos"_s, u"FrmGridPagosClientes"_s, u"PABONOS"_s, Columna, kantelo},
        {u"Reporte de Inventario"_s, u"frmRepInventario"_s, u"PREPINVENTARIO"_s, Columna, kantelo},
        {u"Reporte de Compras"_s, u"FrmRepRCompras"_s, u"PREPCOMPRAS"_s, Columna, kantelo},
        {u"Reporte de Kardex"_s, u"frmRepKardex"_s, u"PREPKARDEX"_s, Columna, kantelo},
        {u"Reporte de Ventas"_s, u"FrmReporteVentas"_s, u"PREPVENTAS"_s, Columna, kantelo},
        {u"Reporte de Cobranza"_s, u"FrmReporteCobranza"_s, u"PREPCOBRANZA"_s, ColumnaOTodos, kantelo},
        {u"Reporte de Corte de Caja"_s, u"frmRepCorteCaja"_s, u"PREPCORTECAJA"_s, ColumnaOTodos, kantelo},
        {u"Reporte de Series Surtidas"_s, u"frmReporteDeSeriesSurtidas"_s, u"PREPVENTAS"_s, ColumnaOTodos,
         kantelo},
        {u"Usuarios"_s, u"frmGridUsuarios"_s, u"PUSUARIOS"_s, Columna, kantelo},
        {u"Respaldo"_s, u"FrmRespaldoZorvat"_s, u"PRESPALDO"_s, Columna, kantelo},
        {u"Importar"_s, u"frmImpExp"_s, u"PIMPORTAR"_s, Columna, kantelo},
        {u"Impresoras"_s, u"frmImpresoras"_s, u"PIMPRESORAS"_s, Columna, kantelo},
        {u"Catálogos 4.0"_s, u"frmImportaCatalogos40"_s, u"PIMPORTACAT"_s, ColumnaOTodos, Zorvatcfdif},
        {u"Usuarios PAC"_s, u"frmGridUsuariosPac"_s, {}, AdministradorOTodos, Zorvatcfdif},
        {u"Direcciones PAC"_s, u"frmGridPacs"_s, {}, AdministradorOTodos, Zorvatcfdif},
        {u"Manifiesto DFacture"_s, u"frmManifiestoDfacture"_s, {}, AdministradorOTodos, Zorvatcfdif},
        {u"Acerca de"_s, u"frmAbout"_s, {}, Siempre, {}},
    };
    return entradas;
}

bool Encendida(const Entrada &entrada)
{
    // Only the PRECARGA entry depends on a setting. It stays off while RecargasConfiguradas is
    // unset or returns false.
    if (entrada.columna == u"PRECARGA")
        return RecargasConfiguradas && RecargasConfiguradas();
    return true;
}

const Entrada &Empresa()
{
    // Its empty text keeps it outside Entradas, so Buscar never returns it. Only posiciones(1)
    // uses it, directly.
    static const Entrada empresa{
        {}, u"frmEmpresasuc"_s, u"PEMPRESA"_s, Regla::Columna, Mensajes::TituloAplicacion};
    return empresa;
}

const Entrada *Buscar(const QString &texto)
{
    // A linear scan in list order, so the first entry with a duplicate text wins.
    for (const Entrada &entrada : Entradas())
        if (entrada.texto == texto)
            return &entrada;
    return nullptr;
}

namespace {

// Opens when one of the columns is 1; a column that could not be read
// leaves the answer unknown unless another one opens.
Decision PorColumnas(const Permisos &permisos, const QStringList &columnas)
{
    bool faltante = false;
    for (const QString &columna : columnas) {
        // Only the exact value 1 opens, so 2 or -1 deny. One column at 1 opens even when another
        // is missing.
        if (permisos.Valor(columna) == 1)
            return Decision::Abrir;
        // For example, with PREPCOBRANZA at 0 and PTODOS missing, the result is SinLectura, not
        // Denegar.
        faltante = faltante || !permisos.Tiene(columna);
    }
    return faltante ? Decision::SinLectura : Decision::Denegar;
}

} // namespace

Decision Decidir(const Entrada &entrada, const Permisos &permisos, const QString &login)
{
    // Siempre is checked before the read state, so "Acerca de" opens even when the row could not
    // be read.
    if (entrada.regla == Regla::Siempre)
        return Decision::Abrir;
    if (permisos.estado == Permisos::Estado::Fallo)
        return Decision::SinLectura;
    if (permisos.estado == Permisos::Estado::SinFila)
        return Decision::Denegar;
    switch (entrada.regla) {
    case Regla::Columna:
        return PorColumnas(permisos, {entrada.columna});
    case Regla::ColumnaOTodos:
        return PorColumnas(permisos, {entrada.columna, Todos});
    case Regla::AdministradorOTodos:
        // The administrator's login is compared exactly, letter case included, and opens without
        // reading any column.
        if (login == EsquemaInicial::LoginAdministrador)
            return Decision::Abrir;
        return PorColumnas(permisos, {Todos});
    case Regla::Siempre:
        break;
    }
    // Reached only through the Siempre case, which the first check already returns for.
    return Decision::Abrir;
}

Decision DecidirMantenimiento(const Permisos &permisos)
{
    if (permisos.estado == Permisos::Estado::Fallo)
        return Decision::SinLectura;
    if (permisos.estado == Permisos::Estado::SinFila)
        return Decision::Denegar;
    // The same test as a ColumnaOTodos entry on PRESPALDO.
    return PorColumnas(permisos, {u"PRESPALDO"_s, Todos});
}

void MostrarDenegacion(const QString &login, const QString &titulo)
{
    Mensajes::Mostrar(login + u" no tiene permisos para este modulo"_s, Mensajes::Icono::Informacion,
                      Mensajes::Botones::Aceptar, titulo);
}

void MostrarSinLectura(const QString &login, const Permisos &permisos)
{
    // After a failed read the message carries the database error. After a full read the unreadable
    // answer can only come from missing columns, so those are listed instead.
    QString motivo = permisos.error.descripcion;
    if (permisos.estado == Permisos::Estado::Leidos) {
        QStringList faltan;
        for (const QString &columna : Columnas())
            if (!permisos.Tiene(columna))
                faltan << columna;
        motivo = u"Faltan columnas en USUARIOS: "_s + faltan.join(u", "_s);
    }
    Mensajes::Mostrar(u"No se pudieron leer los permisos de "_s + login + u", intentelo nuevamente"_s +
                          u"\r\n"_s + motivo,
                      Mensajes::Icono::Exclamacion);
}

bool Aplicar(Decision decision, const QString &login, const Permisos &permisos,
             const QString &tituloDenegacion)
{
    // Only Abrir returns true. The other two show their message and return false.
    switch (decision) {
    case Decision::Abrir:
        return true;
    case Decision::Denegar:
        MostrarDenegacion(login, tituloDenegacion);
        break;
    case Decision::SinLectura:
        MostrarSinLectura(login, permisos);
        break;
    }
    return false;
}

bool Autorizar(const Entrada &entrada, const Permisos &permisos)
{
    // The session login is used both for the administrator check and in the messages.
    const QString login = ModEstandar::UsuarioSesion;
    return Aplicar(Decidir(entrada, permisos, login), login, permisos, entrada.tituloDenegacion);
}

bool Autorizar(const Entrada &entrada)
{
    return Autorizar(entrada, Leer(ModEstandar::UsuarioSesion));
}

bool AutorizarVentana(const QString &ventana)
{
    const auto &entradas = Entradas();
    const auto entrada = std::find_if(entradas.cbegin(), entradas.cend(),
                                      [&ventana](const Entrada &e) { return e.ventana == ventana; });
    // In a debug build an unknown window stops here. Otherwise it is refused with no message.
    Q_ASSERT_X(entrada != entradas.cend(), "ModPermisos::AutorizarVentana", "no menu entry opens the window");
    return entrada != entradas.cend() && Autorizar(*entrada);
}

bool AutorizarMantenimiento(QWidget *padre)
{
    const QString login = ModEstandar::UsuarioSesion;
    const Permisos permisos = Leer(login);
    // The permission is checked before the password is asked, so a user without rights never sees
    // the prompt.
    if (!Aplicar(DecidirMantenimiento(permisos), login, permisos, Mensajes::TituloAplicacion))
        return false;
    QString clave;
    // Cancelling the prompt refuses quietly, and only a wrong password shows a message.
    if (!Dialogos::Actual().PedirTexto(padre, Mensajes::TituloAplicacion,
                                       u"Escriba de nuevo su contraseña:"_s, clave, true))
        return false;
    if (!ClaveUsuario::ComprobarYRenovar(login, clave)) {
        Mensajes::Mostrar(u"¡Password inválido!"_s + u"\r\n"_s + u"Inténtelo nuevamente"_s,
                          Mensajes::Icono::Ninguno, Mensajes::Botones::Aceptar, Mensajes::TituloAplicacion);
        return false;
    }
    return true;
}

} // namespace ModPermisos
