#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Steps run on modal windows as they come up: each step waits until the
// active modal window is the one it names (by object name or class), then
// runs once. A step that opens another modal window runs the next steps
// from inside it, as the program's own code does. A modal window that no
// step names is closed after a while, so a failing test ends.
class GuionModal : public QObject {
    Q_OBJECT
public:
    GuionModal();

    using Accion = std::function<void(QWidget *ventana)>;
    GuionModal &Luego(const QString &ventana, Accion accion);

    // The steps that never found their window, by name.
    QStringList Pendientes() const;

private:
    void Revisar();

    struct Paso {
        QString ventana;
        Accion accion;
    };
    static constexpr int VueltasMaximas = 20000;
    QList<Paso> m_pasos;
    QTimer m_reloj;
    int m_vueltas = 0;
};
