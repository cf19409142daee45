#pragma once

#include <QString>

// What the taxpayer register lets the clerk do, and which optional parts of
// the suite it finds, read once when the window is created. Tests build the
// value by hand to try combinations no stored right gives yet.
struct TDireitosContribuinte
{
    // "KOLT_GERE_PESSO" or the suite supervisor: create, edit everything,
    // print, inactivate, change a person's kind.
    bool Gerencia = false;
    // "ROJ_GERE_NOMCON" of module ROJ: change the name (alone, without
    // Gerencia).
    bool TrocaNome = false;
    // "ROJ_GERE_MIGCON" of module ROJ: change the kind of a person carried
    // over without document.
    bool GerenciaMigracao = false;
    // "UVE_SUPER_USERS" of UVEZ or "ROJ_GERE_VINCON" of ROJ: the links page.
    bool VerVinculos = false;
    // The finance module's creditor table LUV_CREDOR exists.
    bool TemSup = false;
    // Parameter BLOEDEND of UVEZ is "S" and the shared person base is in
    // use: the address texts come from the registers only.
    bool BloquearEndereco = false;
    // The street register's table DRYX_LOGRADOURO exists.
    bool PesqEndLograSuportada = false;

    // The logged-in user's rights and the database as they stand now.
    static TDireitosContribuinte Ler();
};

// The register's pages, in their order.
enum class TPaginaContribuinte { Informacoes = 0, Detalhes, Enderecos, Ocorrencias, Vinculos };

// Whether the clerk may go from one page to another. acao: "Consultar",
// "Inserir" or "Editar". While browsing a page is left only with a list
// that is not empty; while inserting or editing the list and the
// occurrences cannot be entered (and with an empty list, no page while
// editing).
bool PodeMudarPagina(const QString &acao, bool listaVazia, TPaginaContribuinte destino);

// The person's creditor row has gone in an XML file to the state audit
// court (gerado_tce = 1); false without the table or without rows.
bool CredorGeradoTCE(int idPessoa);

// The closing labels of a kind: a natural person's death, otherwise the
// closing of the business.
QString RotuloDataBaixa(int tpEntidade);
QString RotuloNumeroBaixa(int tpEntidade);
