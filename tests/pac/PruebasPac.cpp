/*
 * Helpers shared by the PAC window tests: they create the two PAC tables from the catalog
 * definitions, insert a PACS row, open a window through the main window's menu as ADMIN, drive the
 * search grid, list the visible texts that hold a secret, and check a save made after its table is
 * dropped. The functions keep no state between calls. AbrirComoAdministrador sets the global
 * session user and leaves the main window owned by the caller's pointer, which must outlive the
 * window returned. GuardarSinTabla deletes the grid it receives, so the caller must not use that
 * pointer afterwards.
 */
#include "PruebasPac.h"

#include "EsquemaPrueba.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Mod_Tablas_Catalogos_33Datos.h"
#include "core/shell/MIDZorvat.h"
#include "pac/RejillaBusquedaPac.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace PruebasPac {

bool Crear()
{
    // Only the two named definitions are used, and each is created only when HayTabla reports it
    // missing. The first failed creation returns false, so the other table may already exist by
    // then; true also when both existed before.
    for (const DefTabla &tabla : Mod_Tablas_Catalogos_33::Datos::TablasCatalogos33())
        if ((tabla.nombre == u"PACS"_s || tabla.nombre == u"USUARIOSPACS"_s) && !HayTabla(tabla.nombre) &&
            !CrearTablaDePrueba(tabla))
            return false;
    return true;
}

bool AgregarPac(int id, const QString &pac, const QStringList &direcciones, const QVariant &usuario,
                const QVariant &password)
{
    // The id fills ID, PARTIDA and PRINCIPAL alike: id 3 with "P" gives 3, "P", 3, 3.
    QVariantList valores{id, pac, id, id};
    // Always eight address slots: QStringList::value returns an empty string past the end, so two
    // addresses leave slots 3 to 8 empty, and entries past the eighth are ignored.
    for (int i = 0; i < 8; ++i)
        valores << direcciones.value(i);
    // Fourteen values in total, one for each placeholder, in column order.
    valores << usuario << password;
    return Ejecutar(
        u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST, URLSOAPCAN, URLPOSTCAN, "
        "URLSOAPRET, URLPOSTRET, URLSOAPRETCAN, URLPOSTRETCAN, USUARIOPAC, PASSWORDPAC) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        valores);
}

QStringList Revelados(const QWidget *ventana, const QStringList &secretos)
{
    QStringList textos;
    // Every table view is read cell by cell through its model's display data, so cells out of view
    // or in hidden columns count too.
    for (const QTableView *rejilla : ventana->findChildren<QTableView *>()) {
        const QAbstractItemModel *modelo = rejilla->model();
        for (int f = 0; f < modelo->rowCount(); ++f)
            for (int c = 0; c < modelo->columnCount(); ++c)
                textos << modelo->index(f, c).data().toString();
    }
    for (const QLineEdit *caja : ventana->findChildren<QLineEdit *>())
        textos << caja->text();
    // Every item of each list counts, not only the one shown.
    for (const QComboBox *lista : ventana->findChildren<QComboBox *>())
        textos << Elementos(lista);
    // A text is added once for each secret it contains, so a cell holding two secrets appears
    // twice.
    QStringList revelados;
    for (const QString &texto : textos)
        for (const QString &secreto : secretos)
            if (texto.contains(secreto))
                revelados << texto;
    return revelados;
}

QString Buscar(RejillaBusquedaPac *rejilla, const QString &columna, const QString &texto)
{
    rejilla->cmbBuscar->setCurrentText(columna);
    // Setting "Z" first makes the clear a real change, so the box reports it even when it was
    // already empty.
    rejilla->Text1->setText(u"Z"_s);
    rejilla->Text1->clear();
    Teclear(rejilla->Text1, texto);
    // The box's text after typing is returned, not texto itself.
    return rejilla->Text1->text();
}

QStringList Elementos(const QComboBox *lista)
{
    QStringList elementos;
    for (int i = 0; i < lista->count(); ++i)
        elementos << lista->itemText(i);
    return elementos;
}

QWidget *AbrirComoAdministrador(std::unique_ptr<MIDZorvat> &principal, const QString &entrada,
                                const QString &nombre)
{
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    principal = std::make_unique<MIDZorvat>();
    principal->show();
    // qWaitForWindowExposed gives false when it times out; nullptr is returned then, and the main
    // window stays in principal.
    if (!QTest::qWaitForWindowExposed(principal.get()))
        return nullptr;
    return AbrirPorElMenu(*principal, entrada, nombre);
}

QString GuardarSinTabla(QWidget *rejilla, const QString &tabla, QWidget *editor, QAbstractButton *guardar,
                        const MensajesGrabadora &mensajes)
{
    // The grid goes before the table does.
    delete rejilla;
    if (!Ejecutar(u"DROP TABLE "_s + tabla))
        return u"no se quitó la tabla"_s;
    QPointer<QWidget> abierto = editor;
    // The closer exists before the click, so it counts the error windows the click opens.
    CierreVentanaErrores cierre;
    QTest::mouseClick(guardar, Qt::LeftButton);
    QStringList fallas;
    // Exactly one error window is expected; zero or two are reported with the count.
    if (cierre.veces != 1)
        fallas << u"ventanas de error: "_s + QString::number(cierre.veces);
    for (const QString &texto : mensajes.textos())
        if (texto.contains(u"Correctamente"_s))
            fallas << texto;
    if (!abierto || !abierto->isVisible())
        fallas << u"el editor se cerró"_s;
    // The failures are joined by "; "; an empty result means all three expectations held. A failed
    // DROP returns before any click.
    return fallas.join(u"; "_s);
}

} // namespace PruebasPac
