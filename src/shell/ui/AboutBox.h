#pragma once

#include <QDialog>

class QLabel;

// The about box: the program's title, its version and the module's version
// recorded in the database. Filled differently, it is the news notice shown
// once per user after a new version is first run.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    // Reads the database version of the module; a recorded version that is
    // not made of whole numbers raises EKoltErro.
    explicit TAboutBox(QWidget *pai = nullptr);

    static void ShowAboutBox(QWidget *pai = nullptr);
    // versaoAnterior: the version the user had before this one.
    static void ShowAboutAlteracao(const QString &versaoAnterior, QWidget *pai = nullptr);

    QString Titulo() const;
    QString Texto() const;

private:
    QLabel *FTitulo;   // dxfLabel1
    QLabel *FTexto;    // Label2
};
