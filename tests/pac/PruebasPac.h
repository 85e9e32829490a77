#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class MIDZorvat;
class MensajesGrabadora;
class QAbstractButton;
class QComboBox;
class QWidget;
class RejillaBusquedaPac;

// What the tests of the PAC windows share: their tables, declared as the
// schema step declares them, and the checks both browsers pass.
namespace PruebasPac {

// Creates PACS and USUARIOSPACS when the database lacks them.
bool Crear();

// Inserts a PACS row: identifier (also its line and priority), name, the
// eight addresses given (the rest empty), user and password.
bool AgregarPac(int id, const QString &pac, const QStringList &direcciones, const QVariant &usuario,
                const QVariant &password);

// The texts the window shows (grid cells, boxes, list items) that hold one
// of the secrets; empty when none does.
QStringList Revelados(const QWidget *ventana, const QStringList &secretos);

// Chooses the search column, empties the search box (a search too: every
// row whose column is set) and types the text; the text the box then holds.
QString Buscar(RejillaBusquedaPac *rejilla, const QString &columna, const QString &texto);

// The items of a list, in order.
QStringList Elementos(const QComboBox *lista);

// Shows the main window, signed in as the seeded administrator, and picks
// the menu entry: the window it opened under nombre inside the main
// window's area, or nullptr.
QWidget *AbrirComoAdministrador(std::unique_ptr<MIDZorvat> &principal, const QString &entrada,
                                const QString &nombre);

// Drops the table under an open editor (its grid closed first, as it would
// list the missing table again) and presses the save: what went other than
// one error window, no confirmation and the editor left open; empty when
// all went so.
QString GuardarSinTabla(QWidget *rejilla, const QString &tabla, QWidget *editor, QAbstractButton *guardar,
                        const MensajesGrabadora &mensajes);

} // namespace PruebasPac
