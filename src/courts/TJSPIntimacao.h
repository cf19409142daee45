#pragma once

#include "ZipArquivo.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// One act (a subpoena or a citation) as the São Paulo court describes it,
// filled by the client's operations and read by the subpoena desk. Texts
// hold what the court sent, untrimmed and unconverted.
class TTJSPIntimacao
{
public:
    TTJSPIntimacao() = default;
    TTJSPIntimacao(const TTJSPIntimacao &) = delete;
    TTJSPIntimacao &operator=(const TTJSPIntimacao &) = delete;

    int cdAto = 0;

    // The code fields read "-1" when their text, trimmed, is empty, and
    // their text as stored (with its blanks) otherwise.
    QString cdTipoAto() const { return Codigo(FcdTipoAto); }
    QString cdForo() const { return Codigo(FcdForo); }
    QString cdVara() const { return Codigo(FcdVara); }
    QString cdClasse() const { return Codigo(FcdClasse); }
    QString cdAssunto() const { return Codigo(FcdAssunto); }
    QString cdMovimentacao() const { return Codigo(FcdMovimentacao); }
    void setcdTipoAto(const QString &valor) { FcdTipoAto = valor; }
    void setcdForo(const QString &valor) { FcdForo = valor; }
    void setcdVara(const QString &valor) { FcdVara = valor; }
    void setcdClasse(const QString &valor) { FcdClasse = valor; }
    void setcdAssunto(const QString &valor) { FcdAssunto = valor; }
    void setcdMovimentacao(const QString &valor) { FcdMovimentacao = valor; }

    QString nuProcesso;
    QString dtDisponibilizacao;
    QString nmForo;
    QString nmVara;
    QString deClasse;
    QString deAssunto;
    QString deMovimentacao;
    QString nuDiasPrazo;
    QString dtIntimacao;
    QString dtMovimentacao;
    QString deComplemento;

    // The acknowledgment document ("Ciencia.pdf"); none at creation.
    std::unique_ptr<QByteArray> CienciaPDF;
    // The act's documents, an entry "Doc%d.zip" per document; none at
    // creation.
    std::unique_ptr<TZipArquivo> DocumentosZIP;

private:
    static QString Codigo(const QString &texto) { return texto.trimmed().isEmpty() ? QStringLiteral("-1") : texto; }

    QString FcdTipoAto;
    QString FcdForo;
    QString FcdVara;
    QString FcdClasse;
    QString FcdAssunto;
    QString FcdMovimentacao;
};

// The acts a list operation brought, in the court's order; they belong to
// the list.
class TTJSPIntimacoes
{
public:
    // A new record at the end of the list.
    TTJSPIntimacao &Adicionar();
    int Count() const { return int(FItens.size()); }
    // The record at a position from 0; EErroFaixa outside the list.
    TTJSPIntimacao &Intimacao(int posicao) const;
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TTJSPIntimacao>> FItens;
};
