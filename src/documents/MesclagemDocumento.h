#pragma once

#include "Excecoes.h"

#include <QString>
#include <QStringList>

class TMathParser;

// The template language of the document generator, worked on the RTF
// source of a template in three passes; markers are found left to right,
// each closing delimiter the first one after its opening, and text put in
// for a marker is not searched again.
//
//   [> FOR \{VAR;INICIAL;FINAL\} /* body */]   pass 1: the body repeated
//                                              for VAR from INICIAL to FINAL
//   <<NAME>>                                   pass 2: the parser variable
//                                              (<<V[1]>> an expression)
//   [[COLUMN]] [[AvaliarCampo(COLUMN)]]        pass 3, per record: the
//   [[SaltarPagina()]] [[expression]]          column's text, its displayed
//   [[$...]]                                   value, a page break, a
//                                              formula; "$" stays as it is
//
// Passes 1 and 2 run once on the template (PrepararModelo), pass 3 once per
// record (MesclarRegistro). Values enter RTF-escaped, so a brace or a
// backslash in a name reads back as it stands. Messages that do not stop
// the run (a FOR whose limits are not integers, a failing formula) are
// gathered in Avisos for the window to show.

class EMesclagemDocumento : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Where pass 3 takes a record's values from.
class IRegistroMesclagem
{
public:
    virtual ~IRegistroMesclagem() = default;
    // The text of the column in the current record ("[[COLUMN]]").
    virtual QString TextoColuna(const QString &coluna) = 0;
    // The column's displayed value ("[[AvaliarCampo(COLUMN)]]").
    virtual QString ValorExibido(const QString &coluna) = 0;
};

// Printing splits a record's output at its page breaks; the preview and the
// export drop them and keep one document.
enum class TModoMesclagem { Impressao, Visualizacao };

class TMesclagemDocumento
{
public:
    explicit TMesclagemDocumento(TMathParser &parser);

    // Passes 1 and 2 over the template's source.
    QString PrepararModelo(const QString &modelo);
    // Pass 3 over a prepared template for the current record: the record's
    // documents, one per page-break part (printing) or one (preview). In
    // printing every part is a whole RTF document with the template's
    // header. A "[[" without "]]" fails the printing (EMesclagemDocumento)
    // and stays as it is in the preview.
    QStringList MesclarRegistro(const QString &preparado, IRegistroMesclagem &registro, TModoMesclagem modo);

    // Pass 2 alone: the parameter references replaced.
    QString SubstituirParametros(const QString &texto);

    const QStringList &Avisos() const { return FAvisos; }
    void LimparAvisos() { FAvisos.clear(); }

private:
    QString Comandos(const QString &texto);
    QString Comando(const QString &conteudo);
    QString ComandoFor(const QStringList &condicoes, QString corpo);
    bool Inteiro(const QString &expressao, int &valor);
    QString Valor(const QString &texto) const;

    TMathParser &FParser;
    bool FRTF = false;
    QStringList FAvisos;
};

// The documents of one run: each record's page-break parts in order, and
// the output at the end of each record unless it equals the last output
// added that way (initially empty, so an empty output adds nothing).
class TDocumentosGerados
{
public:
    void Adicionar(const QStringList &partesDoRegistro);
    const QStringList &Documentos() const { return FDocumentos; }
    void Limpar();

private:
    QStringList FDocumentos;
    QString FUltimo;
};
