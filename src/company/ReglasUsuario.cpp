/*
 * Reads and writes USUARIOS rows for the user editor, with Permisos() as the single list of right
 * columns that every select, insert and update is built from, so the SQL and its bound values stay
 * in step. Reads fill DatosUsuario from the columns named by Columnas(). Writes go through
 * Guardar, which opens one transaction, takes a table lock when adding if the dialect offers one,
 * binds values in ColumnasEscritas() order, and commits only when a row was touched. The warehouse
 * helpers read ALMACENES, whose keys are text, and resolve a typed description to a number.
 */
#include "ReglasUsuario.h"

#include "core/base/ClaveUsuario.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

using namespace Qt::StringLiterals;

namespace ReglasUsuario {

namespace {

QString Columnas()
{
    // Values are read by name through Valor, so this order need not match any other list.
    QStringList columnas{u"LOGIN"_s, u"NOMBRE"_s, u"PTODOS"_s, u"ACTIVADO"_s, u"ALMACEN"_s};
    for (const Permiso &p : Permisos())
        columnas << QString::fromLatin1(p.columna);
    return columnas.join(u", "_s);
}

bool Marcado(const QVariant &valor)
{
    // Only a stored 1 counts; null, 0 or any other number, such as 2, reads as unset.
    return !valor.isNull() && valor.toInt() == 1;
}

// The values every save writes after LOGIN/PASSWORD/NOMBRE: the rights, then
// PTODOS (always 0: the box only ticks the others), ACTIVADO and ALMACEN.
QString ColumnasEscritas()
{
    QStringList columnas;
    for (const Permiso &p : Permisos())
        columnas << QString::fromLatin1(p.columna);
    columnas << u"PTODOS"_s << u"ACTIVADO"_s << u"ALMACEN"_s;
    return columnas.join(u", "_s);
}

void EnlazarEscritos(Consulta &q, const DatosUsuario &datos)
{
    // Binds in exactly ColumnasEscritas() order: 33 rights, then PTODOS as 0, then ACTIVADO and
    // ALMACEN, 36 values in all.
    for (const Permiso &p : Permisos())
        q << int(datos.permisos.contains(QString::fromLatin1(p.columna)) ? 1 : 0);
    q << 0 << int(datos.activado ? 1 : 0);
    // No warehouse binds a null typed as an integer rather than an untyped null.
    q << (datos.almacen ? QVariant(qint32(*datos.almacen)) : QVariant(QMetaType(QMetaType::Int)));
}

} // namespace

const QList<Permiso> &Permisos()
{
    // The order matters twice: the constructor places boxes in it, and MostrarDatos and Datos pair
    // box i with entry i. The tabs hold 1, 9, 4, 6, 2, 6 and 5 rights.
    static const QList<Permiso> permisos{
        {"PEMPRESA", "chkEmpresa", "Empresa", 0},
        {"PCONCEPTOS", "chkConceptos", "Conceptos", 1},
        {"PSUCURSALES", "chkSucursales", "Sucursales", 1},
        {"PALMACENES", "chkAlmacenes", "Almacenes", 1},
        {"PARTICULOS", "chkArticulos", "Articulos", 1},
        {"PCLIENTES", "chkClientes", "Clientes", 1},
        {"PMARCAS", "chkMarcas", "Marcas", 1},
        {"PSECCIONES", "chkSecciones", "Secciones", 1},
        {"PUBICACIONES", "ChkUbicaciones", "Ubicaciones", 1},
        {"PPROVEEDORES", "chkProveedores", "Proveedores", 1},
        {"PREGCOMPRA", "chkRegCompra", "Registro de Compras", 2},
        {"PPAGOSPROVEEDOR", "chkPagosProveedor", "Pagos Proveedores", 2},
        {"PMOVINVENTARIO", "chkMovInventario", "Movimientos al Inventario", 2},
        {"PDEVPROVEEDOR", "chkDevProveedor", "Devoluciones al Proveedor", 2},
        {"PVENTAMOSTRADOR", "chkVentaMostrador", "Venta Mostrador", 3},
        {"PCOTIZACION", "chkCotizacion", "Cotización", 3},
        {"PPRECIO", "chkPrecio", "Modificar Precio y Costos", 3},
        {"PFACTURA", "chkFactura", "Factura", 3},
        {"PNOTACREDITO", "chkNotaCredito", "Nota de Crédito", 3},
        {"PRECARGA", "chkRecarga", "Recarga Tiempo Aire", 3},
        {"PCAJA", "chkCaja", "Caja", 4},
        {"PABONOS", "chkAbonos", "Abonos", 4},
        {"PREPINVENTARIO", "chkRepInventario", "Reporte de Inventario", 5},
        {"PREPCOMPRAS", "chkRepCompras", "Reporte de Compras", 5},
        {"PREPKARDEX", "chkRepKardex", "Reporte de Kardex", 5},
        {"PREPVENTAS", "chkRepVentas", "Reporte de Ventas", 5},
        {"PREPCOBRANZA", "chkRepCobranza", "Reporte de Cobranza", 5},
        {"PREPCORTECAJA", "chkRepCorteCaja", "Reporte Corte de Caja", 5},
        {"PUSUARIOS", "chkUsuarios", "Usuarios", 6},
        {"PRESPALDO", "chkRespaldo", "Respaldo", 6},
        {"PIMPORTAR", "chkImportar", "Importar", 6},
        {"PIMPRESORAS", "chkImpresoras", "Impresoras", 6},
        {"PIMPORTACAT", "ChkPImportaCat", "Importar catalogos 3.3", 6},
    };
    return permisos;
}

bool LeerUsuario(const QString &login, std::optional<DatosUsuario> *usuario, ErrorBD *error)
{
    // Starts empty, so a read that matches no row reports no user.
    usuario->reset();
    Consulta q(u"SELECT "_s + Columnas() + u" FROM USUARIOS WHERE LOGIN = ?"_s);
    q << login;
    if (!q.Ejecutar())
        return q.Fallo(error);
    // Every row is read: a half-read statement holds other saves back.
    while (q.Siguiente()) {
        const QString fila = q.Valor(u"LOGIN"_s).toString();
        // Once the exact login has been read, the case variants the WHERE also returned are
        // skipped.
        if (*usuario && usuario->value().login == login)
            continue;
        DatosUsuario datos;
        datos.login = fila;
        datos.nombre = q.Valor(u"NOMBRE"_s).toString();
        for (const Permiso &p : Permisos())
            if (Marcado(q.Valor(QString::fromLatin1(p.columna))))
                datos.permisos << QString::fromLatin1(p.columna);
        datos.todos = Marcado(q.Valor(u"PTODOS"_s));
        datos.activado = Marcado(q.Valor(u"ACTIVADO"_s));
        const QVariant almacen = q.Valor(u"ALMACEN"_s);
        if (!almacen.isNull())
            datos.almacen = almacen.toInt();
        // The first row is kept until an exact match replaces it: for the login Ana, rows ana then
        // Ana end with Ana, and rows Ana then ana keep Ana as well.
        if (!*usuario || fila == login)
            *usuario = datos;
    }
    return true;
}

bool LoginExiste(const QString &login, bool *existe, ErrorBD *error)
{
    // Compared here rather than by the column's collation, which on SQLite
    // folds only ASCII letters ("ñ" and "Ñ" would count as two logins).
    *existe = false;
    const QString buscado = login.trimmed();
    Consulta q(u"SELECT LOGIN FROM USUARIOS"_s);
    if (!q.Ejecutar())
        return q.Fallo(error);
    // Reads every row even after a match, comparing trimmed logins with Unicode case folding, so "
    // ana " matches ANA.
    while (q.Siguiente())
        if (q.Valor(0).toString().trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            *existe = true;
    return true;
}

bool LeerAlmacenes(QList<Almacen> *almacenes, ErrorBD *error)
{
    almacenes->clear();
    Consulta q(u"SELECT ALMACEN, DESCRIPCION FROM ALMACENES ORDER BY ALMACEN ASC"_s);
    if (!q.Ejecutar())
        return q.Fallo(error);
    while (q.Siguiente()) {
        bool numero = false;
        // The key is trimmed and parsed: " 7 " becomes 7, while a key such as A1 fails to parse
        // and its row is skipped.
        const qint32 clave = q.Valor(0).toString().trimmed().toInt(&numero);
        const QString descripcion = q.Valor(1).toString();
        if (numero && !descripcion.trimmed().isEmpty())
            almacenes->append({clave, descripcion});
    }
    return true;
}

bool DescripcionAlmacen(qint32 numero, std::optional<QString> *descripcion, ErrorBD *error)
{
    descripcion->reset();
    // ALMACENES keeps its key as text.
    Consulta q(u"SELECT DESCRIPCION FROM ALMACENES WHERE ALMACEN = ? ORDER BY DESCRIPCION"_s);
    // The number is bound as text so it compares against ALMACENES' text key.
    q << QString::number(numero);
    if (!q.Ejecutar())
        return q.Fallo(error);
    // When several rows share the number, the first by description wins; the rest are read and
    // ignored.
    while (q.Siguiente())
        if (!*descripcion)
            *descripcion = q.Valor(0).toString();
    return true;
}

bool ResolverAlmacen(const QString &texto, std::optional<qint32> *numero, ErrorBD *error)
{
    numero->reset();
    const QString buscado = texto.trimmed();
    QList<Almacen> almacenes;
    // Empty text returns true with no warehouse and runs no query; otherwise a failed read returns
    // false.
    if (buscado.isEmpty() || !LeerAlmacenes(&almacenes, error))
        return buscado.isEmpty();
    for (const Almacen &a : almacenes)
        if (a.descripcion.trimmed() == buscado) {
            *numero = a.numero;
            return true;
        }
    // The case-insensitive pass runs only when no exact match exists; in each pass the first
    // warehouse in key order wins.
    for (const Almacen &a : almacenes)
        if (a.descripcion.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) {
            *numero = a.numero;
            return true;
        }
    return true;
}

bool ClaveRequerida(qint16 modo, const QString &clave)
{
    return modo == Agregar && clave.isEmpty();
}

Resultado Guardar(qint16 modo, const QString &cargado, const DatosUsuario &datos, const QString &clave,
                  ErrorBD *error)
{
    // An unknown mode fails without touching the database or *error.
    if (modo != Agregar && modo != Modificar && modo != Eliminar)
        return Resultado::Fallo;
    // Checked before the transaction opens, so a refused add opens nothing.
    if (ClaveRequerida(modo, clave))
        return Resultado::SinClave;

    Transaccion transaccion;
    if (!transaccion.Valida()) {
        Anotar(error, transaccion.Error());
        return Resultado::Fallo;
    }
    // Records a statement's error in *error and turns it into Fallo; every failure after the
    // transaction opens goes through this lambda.
    auto fallo = [error](const ErrorBD &e) {
        Anotar(error, e);
        return Resultado::Fallo;
    };

    std::optional<Consulta> escritura;
    if (modo == Agregar) {
        // Two workstations adding the same login: the second one waits here
        // and then finds the first one's row.
        const QString bloqueo =
            Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"USUARIOS"_s);
        // An empty statement means the dialect offers no table lock, and the check then runs
        // without one.
        if (!bloqueo.isEmpty()) {
            Consulta q(bloqueo);
            if (!q.Ejecutar())
                return fallo(q.Error());
        }
        bool existe = false;
        ErrorBD e;
        if (!LoginExiste(datos.login, &existe, &e))
            return fallo(e);
        // A login already taken, in any letter case once trimmed, ends the add before the insert.
        if (existe)
            return Resultado::LoginRepetido;
        // Three fixed placeholders, plus the 33 rights, plus PTODOS, ACTIVADO and ALMACEN: 39 in
        // all, bound in that order.
        escritura.emplace(u"INSERT INTO USUARIOS (LOGIN, PASSWORD, NOMBRE, "_s + ColumnasEscritas() +
                          u") VALUES (?, ?, ?"_s + QString(u", ?"_s).repeated(Permisos().size() + 3) + u')');
        *escritura << datos.login.trimmed() << ClaveUsuario::Cifrar(clave) << datos.nombre;
        EnlazarEscritos(*escritura, datos);
    } else if (modo == Modificar) {
        QStringList asignaciones;
        // The password assignment is added, and later bound, only when a new password was typed,
        // which keeps placeholders and values aligned.
        if (!clave.isEmpty())
            asignaciones << u"PASSWORD = ?"_s;
        asignaciones << u"NOMBRE = ?"_s;
        for (const QString &c : ColumnasEscritas().split(u", "_s))
            asignaciones << c + u" = ?"_s;
        // LOGIN is never assigned, so a modify cannot rename the user; the WHERE uses the login
        // loaded at open.
        escritura.emplace(u"UPDATE USUARIOS SET "_s + asignaciones.join(u", "_s) + u" WHERE LOGIN = ?"_s);
        if (!clave.isEmpty())
            *escritura << ClaveUsuario::Cifrar(clave);
        *escritura << datos.nombre;
        EnlazarEscritos(*escritura, datos);
        *escritura << cargado;
    } else {
        escritura.emplace(u"DELETE FROM USUARIOS WHERE LOGIN = ?"_s);
        *escritura << cargado;
    }

    if (!escritura->Ejecutar())
        return fallo(escritura->Error());
    // Zero rows, or -1 when the driver cannot tell, counts as no such user, and the method returns
    // without confirming the transaction.
    if (escritura->query().numRowsAffected() <= 0)
        return Resultado::NoExiste;
    // Hecho is returned only after the commit succeeds; a failed commit reports Fallo.
    if (!transaccion.Confirmar())
        return fallo(transaccion.Error());
    return Resultado::Hecho;
}

} // namespace ReglasUsuario
