#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

class TRelatorioLayout;

// The registration sheet of persons ("Ficha Cadastral"): for every person
// of a statement, a heading with its name ("Dados Pessoais de"), the person
// band (code, document, kind, phones, e-mail, site; in the taxpayer variant
// also active, creditor and provider), the band of its kind (natural: RG,
// birth, parents, birthplace...; legal: trade name and registrations;
// special: its code), then its principal address and, when that is not
// also the delivery address, its delivery address. A layout built in code
// on the portrait report base, in its standard header and footer.
//
// The statement must yield, per person, the columns ID_PESSOA, NOME_RAZAO,
// ID_TP_ENTIDADE, ID_PESSOA_FISICA, ID_PESSOA_JURIDICA, DOCUMENTO, ATIVO,
// ENTIDADE, CELULAR, EMAIL, FONE1, FONE2, FAX, SITE, CREDOR, PRESTADOR,
// PROFISSAO, APELIDO, NOME_CONJUGE, CD_ESPECIAL and NATURALIDADE, as the
// taxpayer list does (TPesquisaContribuinte); its values are bound to its
// placeholders, never pasted into it.
//
// Everything is read when it is made (a statement that fails or lacks a
// column throws to the creator); the kind and address queries follow the
// person the report prints.
class TrelFichaCadastralPessoa
{
public:
    // `valores` by upper-case name, as TConjuntoDados::Parametros holds
    // them. `contribuinte` prints the taxpayer variant.
    TrelFichaCadastralPessoa(const QString &titulo, const QString &sentencaPessoa,
                             const QHash<QString, QVariant> &valores, bool contribuinte);
    ~TrelFichaCadastralPessoa();

    TrelFichaCadastralPessoa(const TrelFichaCadastralPessoa &) = delete;
    TrelFichaCadastralPessoa &operator=(const TrelFichaCadastralPessoa &) = delete;

    // The report to preview, print or save.
    TRelatorioLayout &Relatorio() { return *FRelatorio; }
    const TLayoutDocumento &Layout() const { return FLayout; }
    // The persons of the statement, in its order.
    const TConjuntoDados &Pessoas() const { return FPessoa; }

    // Previews the sheets of the persons `sentencaPessoa` yields. False when
    // anything failed (the failure is not shown).
    static bool Imprimir(const QString &titulo, const QString &sentencaPessoa,
                         const QHash<QString, QVariant> &valores, bool contribuinte);

private:
    void DefinirCamposPessoa();
    void AbrirConsultas(const QString &sentencaPessoa, const QHash<QString, QVariant> &valores);
    void Montar();
    void MontarPessoa(double largura);
    void MontarTipos(double largura);
    void MontarEndereco(const QString &nome, TConjuntoDados &dados, double largura);
    bool PrincipalEhEntrega() const;

    bool FContribuinte;
    TQ_Padrao FBase;
    // The master first: the kind and address queries hang from it.
    TConjuntoDados FPessoa;
    TConjuntoDados FFisica;
    TConjuntoDados FJuridica;
    TConjuntoDados FEnderecoPrincipal;
    TConjuntoDados FEnderecoEntrega;
    TConjuntoDados FNaturalidade;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
