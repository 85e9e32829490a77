#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Applies a key filter to what is typed into a box, the way the old key-press
// handlers did: the typed character's ANSI (Windows-1252) code goes through
// the filter; 0 swallows the key, the same code lets it through, another code
// types that character instead. A character the code page lacks is swallowed.
//
// Keys that type no character pass untouched: Backspace, Enter, Tab (focus
// moves on), Esc, arrows, Delete and the Ctrl shortcuts. So a paste, by
// Ctrl+V or the context menu, a drop or a text set by code is not filtered;
// windows that must refuse such text check it again before saving. Text
// committed by an input method (dead keys, compose) is filtered like keys.
class FiltroTeclas : public QObject {
    Q_OBJECT
public:
    using Filtro = std::function<qint16(qint16)>;
    // Si: each typed letter is turned to upper case before the filter sees it.
    enum class Mayusculas { No, Si };

    FiltroTeclas(Filtro filtro, Mayusculas mayusculas, QObject *parent = nullptr);

    // Installs a filter owned by the box. On an editable combo box it also
    // watches the combo's line edit, so make the combo editable first.
    static FiltroTeclas *Instalar(QWidget *caja, Filtro filtro, Mayusculas mayusculas = Mayusculas::No);
    // Typed letters turn to upper case; every character is let through.
    static FiltroTeclas *InstalarMayusculas(QWidget *caja);

    // The Windows-1252 code of a character, or -1 when the code page has none.
    static qint16 CodigoAnsi(QChar caracter);
    // The character of a Windows-1252 code; a null QChar for a code outside
    // 0..255 or one of the page's five unassigned codes.
    static QChar CaracterAnsi(qint16 codigo);

    // The settings windows' key filters: the code back when its character is
    // in the list, compared exactly (case counts), else 0; Ñ turns into N
    // where nPorEnie. Backspace (8) and Enter (13) always pass.
    static qint16 BuscarEnLista(qint16 codigo, const QString &lista, bool nPorEnie = false);

    // What the box receives for a typed text: each character in turn through
    // the filter, the swallowed ones left out.
    QString Filtrar(const QString &tecleado) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool FiltrarTecla(QObject *objeto, QEvent *evento);

    Filtro m_filtro;
    Mayusculas m_mayusculas;
    bool m_reenviando = false;
};
