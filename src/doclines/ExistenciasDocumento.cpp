#include "ExistenciasDocumento.h"

#include "GridDocumento.h"

#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QCheckBox>
#include <QTableWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

// EXISTENCIA is decimal(18, 5).
constexpr int EscalaExistencia = 5;

// The general error message, its context naming the routine and the error.
void ReportarFallo(QWidget *ventana, const QString &rutina, const ErrorBD &error)
{
    ModEstandar::MostrarErrorGeneral(ventana,
                                     rutina + QString::number(error.numero()) + u':' + error.descripcion(),
                                     ErrorManejado::De(error));
}

// The article's type, trimmed; empty when the article has no row.
std::optional<QString> TipoArticulo(const QString &articulo, ErrorBD &error)
{
    Consulta q(u"SELECT TIPOARTICULO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    q << articulo;
    if (!q.Ejecutar()) {
        error = q.Error();
        return std::nullopt;
    }
    return q.Siguiente() ? q.Valor(0).toString().trimmed() : QString();
}

// The article's stock in the warehouse; nothing when it has no row there.
// The warehouse column is text, so the number goes in as text.
std::optional<Decimal> Existencia(const QString &articulo, qint32 almacen, bool &hay, ErrorBD &error)
{
    Consulta q(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = ? AND ALMACEN = ?"_s);
    q << articulo << QString::number(almacen);
    if (!q.NumerosExactos().Ejecutar()) {
        error = q.Error();
        return std::nullopt;
    }
    hay = q.Siguiente();
    return hay ? ModEstandar::LeerImporte(q.Valor(0), EscalaExistencia) : Decimal();
}

// The quantity of every line of the article, thousands separators and all.
Decimal CantidadEnGrid(const QTableWidget *grid, const QString &articulo)
{
    Decimal suma;
    for (int r = 1; r <= Renglones(grid); ++r)
        if (Celda(grid, r, ColLinea::Articulo).trimmed() == articulo)
            suma += NumeroCelda(grid, r, ColLinea::Cantidad);
    return suma;
}

} // namespace

QString UsarExistencias()
{
    Consulta q(u"SELECT COALESCE(VEXISTENCIAS, '') AS USAR_EXIST FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        ReportarFallo(nullptr, u"Ocurrio un Error en: UsarExistencias "_s, q.Error());
        return {};
    }
    if (!q.Siguiente())
        return {};
    const QString valor = q.Valor(0).toString().trimmed();
    if (valor.isEmpty())
        return {};
    return valor == u"SI"_s ? u"SI"_s : u"NO"_s;
}

bool Validar_Existencia_Articulos_Grid(QTableWidget *grid, const QString &articulo, qint32 almacen,
                                       const Decimal &cantidad)
{
    const QString codigo = articulo.trimmed();
    const Decimal pedida = cantidad + CantidadEnGrid(grid, codigo);

    ErrorBD error;
    const auto fallo = [&] {
        ReportarFallo(grid->window(), u"Ocurrio un Error en: Validar_Existencia_Articulos_Grid :"_s, error);
        return false;
    };
    const std::optional<QString> tipo = TipoArticulo(codigo, error);
    if (!tipo)
        return fallo();
    if (*tipo == u"S"_s)
        return true;
    bool hay = false;
    const std::optional<Decimal> existencia = Existencia(codigo, almacen, hay, error);
    if (!existencia)
        return fallo();
    return hay && *existencia >= pedida;
}

bool ValidarExistenciasAlGenerarDocumento(QTableWidget *grid, qint32 almacen, const QCheckBox *sinRevision)
{
    if (sinRevision && sinRevision->isChecked())
        return true;
    if (Celda(grid, 1, ColLinea::Descripcion).isEmpty()) {
        Mensajes::Mostrar(u"Agregue Partidas al Documento"_s, Mensajes::Icono::Informacion);
        return false;
    }

    // From the last line up, each article once with all its lines.
    QStringList vistos;
    for (int r = Renglones(grid); r >= 1; --r) {
        const QString articulo = Celda(grid, r, ColLinea::Articulo).trimmed();
        if (articulo.isEmpty() || vistos.contains(articulo))
            continue;
        vistos.append(articulo);

        ErrorBD error;
        const auto fallo = [&] {
            ReportarFallo(grid->window(), u"func: ValidarExistenciasAlGenerarDocumento "_s, error);
            return false;
        };
        const std::optional<QString> tipo = TipoArticulo(articulo, error);
        if (!tipo)
            return fallo();
        if (tipo->compare(u"M"_s, Qt::CaseInsensitive) != 0)
            continue;
        bool hay = false;
        const std::optional<Decimal> existencia = Existencia(articulo, almacen, hay, error);
        if (!existencia)
            return fallo();
        // No stock row is no stock: merchandise never leaves a warehouse
        // that does not hold it.
        if (CantidadEnGrid(grid, articulo) > *existencia) {
            Mensajes::Mostrar(u"No hay Existencias del Producto: "_s + articulo, Mensajes::Icono::Ninguno);
            return false;
        }
    }
    return true;
}

} // namespace ModMSFlexGrid
