#pragma once

#include "Certidao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class TConjuntoDados;

// What the certificate window reads and keeps around a search: its layouts
// (rows of UVE_RELATORIOS_ESPECIFICOS of kind 1 under the certificate's
// module), the inscription list of its first tab, the debtors of a property
// and the certificates already emitted for an inscription. All on
// AliasPadrao.

// The module of the certificate layouts: the running module, IPTU when the
// program runs as KRAZ.
QString ModuloLayoutsCertidao();

// The layout kind of certificates.
constexpr int TipoLayoutCertidaoDebitos = 1;

// A document type offered by the layout tab.
struct TTipoDocumentoCertidao
{
    int Id = 0;
    QString Descricao;
};
// "<Todos>" (0) and the document types for printing (TABELA 2), or
// "<Nenhum>" (0) and every document type (numeracao).
QList<TTipoDocumentoCertidao> TiposDocumentoCertidao(bool numeracao);

// The layouts of the certificate: REFERENCIAL ("Código"), DESCRICAO
// ("Descrição"), and hidden PARAMETROS, APLICACAO, ST_RELATORIO; active ones
// only unless inativos. By description.
void AbrirLayoutsCertidao(TConjuntoDados &lista, bool inativos);

// The layout row being edited on the tab.
struct TLayoutCertidao
{
    int Referencial = 0;        // 0: new
    QString Descricao;
    QString Aplicacao;
    QStringList Parametros;     // the lines as stored
    int Modulo = 0;             // 0 "<Todos>", 1, 2, 3 the inscription kinds
    int TipoRel = 0;            // document type for numbering; 0 none
    int FiltroRel = 0;          // document type for printing; 0 all
    QString DescricaoOriginal;  // the description shown before the edit
    bool Novo() const { return Referencial == 0; }
};

// The row as stored, its Modulo, TipoRel and FiltroRel read from its lines.
TLayoutCertidao LerLayoutCertidao(int referencial);
// The lines saved: every Modulo, TipoRel and FiltroRel line dropped, then
// "Modulo=" + kind, "TipoRel=" + id (above 0 only) and "FiltroRel=" + id
// (above 0 only) appended. Other lines stay as they were.
QStringList LinhasLayoutCertidao(const QStringList &linhas, int modulo, int tipoRel, int filtroRel);

// Changes of the layout rows, each with its audit line under the window's
// keys.
namespace ModelosCertidao {
// Saves the row (TIPO 1): a new one under the highest REFERENCIAL + 1 and
// the certificate's module ("Inseriu o Layout "), an edited one in place
// ("Alterou o nome do Layout " + the description shown before). An empty
// description is refused (ERecusa "Salvar Layout de Certidão"). Gives the
// key saved.
int Salvar(TLayoutCertidao &layout);
// "Excluiu o Layout " + description.
void Excluir(int referencial);
// "Editou o Layout " + description, after a visit to the designer.
void AuditarDesigner(int referencial);
// Switches ST_RELATORIO between 1 and 0.
void AlternarAtivo(int referencial);
// A copy of the layout, design and application text included, as a new
// certificate layout named "Cópia de " + its description (40 characters at
// most). Gives the new key.
int Copiar(int referencial);
// A new certificate layout holding the file's design (refused as
// LerArquivoExterno refuses, above TamanhoMaximoLayout), named as
// NomeImportacao names it. Gives the new key.
int Importar(const QString &arquivo);
} // namespace ModelosCertidao

// ---- The inscription list and the debtors

// The inscription list of the kind (its captions): for a property "Sigla"
// and "Contrubuinte", a business "Inscrição", "Razão Social" and "Nome
// Fantasia", a person "Código Contribuinte" and "Nome Contribuinte"; the
// lookup value in the field CHAVE_BUSCA. Only the rows of the typed value
// (bound), or with todas every row that meets the condition the filter
// composer gave (over the columns FiltroInscricoesCertidao declares; empty:
// every row). Empty for no kind.
void ListarInscricoesCertidao(TConjuntoDados &lista, TSistemaCertidao sistema, const QString &valor, bool todas,
                              const QString &condicao = QString());
// The columns the filter composer offers for the kind's list: name in the
// statement, caption, type letter and size.
struct TCampoFiltroCertidao
{
    QString Campo;
    QString Titulo;
    QChar Tipo;
    int Tamanho = 0;
};
QList<TCampoFiltroCertidao> CamposFiltroInscricoesCertidao(TSistemaCertidao sistema);

// The distinct debtors (D011) of the register debts of a property
// inscription, with their names, by name.
QList<std::pair<int, QString>> DevedoresInscricaoCertidao(const QString &inscricao);

// Whether the contributions module is installed (UVE_MODULOS holds BLQ).
bool ContribuicaoInstaladaCertidao();

// The certificates emitted for an origin key: NUMERO, ANO, DATA, USUARIO
// (the emitter's full name), hidden REFERENCIAL and TEM_DOCUMENTO (1 when a
// PDF is stored). Newest first; nothing for key 0.
void ListarCertidoesDaInscricao(TConjuntoDados &lista, int referencia);
