#pragma once

#include "core/base/ErrorBD.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// The shape of the small catalog editors: a title that tells the mode, the
// boxes of one row, Aceptar and Salir. Its grid sets the editor's public
// mode (and key) and opens it with ModVentanas::AbrirNueva; the editor
// copies them when it is made, so nothing an opening was given reaches the
// next one.
class EditorSimple : public QWidget {
    Q_OBJECT
public:
    QLabel *lbltitulos;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

protected:
    // nombreTitulo: the title label's name, which some editors spell apart.
    EditorSimple(const QString &nombre, const QString &nombreTitulo, int anchoTwips, int altoTwips,
                 QWidget *parent);

    // The mode's title; the controls whose tab index lies from primero to
    // ultimo are disabled (none when ultimo < primero).
    void Preparar(const QString &titulo, qint16 primero = 0, qint16 ultimo = -1);
    // Reports a failed statement through the error window; the editor stays.
    void FalloBD(const QString &rutina, const ErrorBD &error);
    // A load that found nothing to edit: the window closes once shown.
    void CerrarAlAbrir();
    // A list whose entry is only picked: a typed character neither edits it
    // nor jumps to an entry.
    QComboBox *Lista(QAnyStringView nombre, const QRect &lugar);
    // Sets the tab index the disabling rules read.
    static void Tab(QWidget *control, int indice);

    virtual void Aceptar() = 0;
};
