#pragma once

#include "Ocorrencia.h"

#include <QString>

class TConjuntoDados;
class TDialeto;

// The rules of "Consultar Ocorrências", the read-only window that gathers
// every occurrence written about one debt and the records around it: the
// origin register entry of the debt (property, business or public-prices
// guide) with its carnês and instalments, the debt with its agreements
// (active and cancelled) and the debt's execution process with the
// agreements of all its debts. No widgets here: TfrmCentralOcorrencias
// (ui/frmCentralOcorrencias.h) shows what these rules read.

// The window's tabs: a main tab and one of its three sub-tabs.
enum class TAbaCentral { Origem, DividaAtiva, Execucao };
enum class TSubAbaCentral { Cadastro, Carnes, Parcelas };

// The two parts of an occurrence's process number ("123/2020") shown beside
// "Processo:" and "Ano:": split at the first "/" and trimmed; "-" and "-"
// when there is no "/".
TPartesProcesso PartesProcesso(const QString &processo);

// The rights that let the clerk see an occurrence's documents in a module:
// its "_PESQ_DOCOC" or "_GERE_DOCOC" key, as a ";" list.
QString ChavesAnexosOcorrencia(const QString &modulo);

class TCentralOcorrencias
{
public:
    // The debt (D000), the inscription of its origin and the origin
    // module's code (IPTU, PONF or ZOC).
    TCentralOcorrencias(int idOrigem, const QString &inscricao, const QString &moduloOrigem);

    int IDOrigem() const { return FIDOrigem; }
    const QString &Inscricao() const { return FInscricao; }
    const QString &ModuloOrigem() const { return FModuloOrigem; }
    // The origin module's first two letters and the kinds of its register
    // entry ("CI" property, "CM" business, "CD" public-prices guide; empty
    // for any other module), carnês and instalments.
    const QString &PrefixoOrigem() const { return FPrefixoOrigem; }
    const QString &TipoOrigem() const { return FTipoOrigem; }
    const QString &TipoCarneOrigem() const { return FTipoCarneOrigem; }
    const QString &TipoParcelaOrigem() const { return FTipoParcelaOrigem; }

    // The header text: " Inscrição Imobiliária: ", " Inscrição Mobiliária: "
    // or " Referencial da Guia: " followed by the inscription.
    QString Cabecalho() const;

    // The kind a sub-tab lists: the origin's kinds, "KOCD"/"KOCA"/"KOPA" for
    // the debt, "KOPR"/"EXCA"/"EXPA" for the execution process.
    QString Tipo(TAbaCentral aba, TSubAbaCentral subAba) const;

    // The kind the occurrences of a tab were written with: the execution's
    // agreement kinds ("EX..") are this module's agreement kinds.
    static QString TipoOcorrencias(const QString &tipo, const QString &modulo);

    // The records of a kind as (ID, DESCRICAO) rows: a select with the bound
    // values :ID_ORIGEM (the debt) or :INSCRICAO. Empty for a kind no tab
    // lists.
    QString SQLOrigem(const QString &tipo, const TDialeto &dialeto) const;

    // A tab's one statement: the origin select as a derived table joined to
    // the occurrences of the kind (:TIPO), their users, types, occurrences
    // and attachment counts (stored and linked, the links only when
    // comVinculos: before the links table exists nothing is linked), newest
    // first. The result columns are the O_ fields of the data set.
    static QString SQLOcorrencias(const QString &sqlOrigem, bool comVinculos);

    // The fields of the data set the grid shows, with their titles: the
    // columns the clerk sees, those he may show, and the keys, kind,
    // origin, editable flag and motive that stay hidden.
    static void DefinirCampos(TConjuntoDados &dados);

    // Reads a kind into the data set (its fields defined by DefinirCampos):
    // one statement on the main connection. A kind without origin select
    // leaves the data set open and empty.
    void Carregar(TConjuntoDados &dados, const QString &tipo) const;

private:
    int FIDOrigem = 0;
    QString FInscricao;
    QString FModuloOrigem;
    QString FPrefixoOrigem;
    QString FTipoOrigem;
    QString FTipoCarneOrigem;
    QString FTipoParcelaOrigem;
};
