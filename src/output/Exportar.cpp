/*
 * Writes files whole, so that a failed write leaves any earlier file as it was. EscribirArchivo
 * goes through QSaveFile, which fills a temporary file and only replaces ruta on commit.
 * EscribirPorTemporal serves writers that need a path of their own: they fill a file in a
 * temporary folder, which is then read back and handed to EscribirArchivo. Renglones groups a
 * page's text items into rows for the exporters.
 */
#include "Exportar.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace Exportar {

bool EscribirArchivo(const QString &ruta, const QByteArray &bytes, Fallo *fallo)
{
    QSaveFile archivo(ruta);
    // The checks short-circuit, so a failed open or a short write never reaches commit; the
    // uncommitted QSaveFile is discarded when it is destroyed, and ruta is left untouched.
    if (archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size() && archivo.commit())
        return true;
    if (fallo)
        *fallo = {static_cast<int>(archivo.error()), archivo.errorString()};
    return false;
}

bool EscribirPorTemporal(const QString &ruta, const std::function<std::optional<Fallo>(const QString &)> &escribir,
                         Fallo *fallo)
{
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        if (fallo)
            *fallo = {static_cast<int>(QFileDevice::OpenError), carpeta.errorString()};
        return false;
    }
    const QString temporal = carpeta.filePath(QStringLiteral("exportado"));
    // The writer's own Fallo is passed on unchanged; the folder and its file are removed when
    // carpeta goes out of scope, on every return path.
    if (const std::optional<Fallo> error = escribir(temporal)) {
        if (fallo)
            *fallo = *error;
        return false;
    }
    QFile escrito(temporal);
    if (!escrito.open(QIODevice::ReadOnly)) {
        if (fallo)
            *fallo = {static_cast<int>(escrito.error()), escrito.errorString()};
        return false;
    }
    return EscribirArchivo(ruta, escrito.readAll(), fallo);
}

QList<QList<const ElementoDocumento *>> Renglones(const PaginaDocumento &pagina)
{
    QList<const ElementoDocumento *> textos;
    for (const ElementoDocumento &elemento : pagina.elementos)
        if (elemento.tipo == ElementoDocumento::Tipo::Texto)
            textos << &elemento;
    std::stable_sort(textos.begin(), textos.end(), [](const ElementoDocumento *a, const ElementoDocumento *b) {
        return a->lugar.center().y() < b->lugar.center().y();
    });
    QList<QList<const ElementoDocumento *>> renglones;
    QRect franja; // the first item of the current row
    for (const ElementoDocumento *elemento : textos) {
        const int medio = elemento->lugar.center().y();
        // Items are sorted by their middles, so only the row's lower edge needs checking. Example:
        // a first item at top 100, height 40 gives bottom 139; a middle at 130 joins its row, and
        // a middle at 145 starts a new row led by that item.
        if (renglones.isEmpty() || medio > franja.bottom()) {
            renglones.append(QList<const ElementoDocumento *>());
            franja = elemento->lugar;
        }
        renglones.last() << elemento;
    }
    // A stable sort keeps items that share a left edge in their vertical order.
    for (auto &renglon : renglones)
        std::stable_sort(renglon.begin(), renglon.end(), [](const ElementoDocumento *a, const ElementoDocumento *b) {
            return a->lugar.left() < b->lugar.left();
        });
    return renglones;
}

} // namespace Exportar
