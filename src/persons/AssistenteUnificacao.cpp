/*
 * Drives a three-step wizard that merges duplicate persons into one principal record. Search
 * results move to a selected list, where one person is marked as principal; the rows that may be
 * absorbed are then copied to a confirmation list, which goes to the unification engine. Rows
 * travel between four lists of identical layout, and the entity type column doubles as the
 * selection state: negative means incompatible, and MarcaPrincipal added to it means principal.
 * The id list must be rebuilt whenever the selected list gains or loses a row, because the search
 * and the duplicate check read it. Step and principal changes are announced by signals.
 */
#include "AssistenteUnificacao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DadosPessoa.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "ProcessoOcorrencia.h"
#include "UnificacaoPessoa.h"

#include <QList>

#include <cstdlib>
#include <limits>

namespace {

// Fields of the four lists, by position (a move copies by position).
enum TColunaUnificacao { unifa_ID, unifa_Nome, unifa_Documento, unifa_TpTexto, unifa_TpEntidade, unifa_Mae, unifa_Selecionado };

// Thrown in two cases by ConfirmarUnificacao: when the process is not confirmed, and when the
// occurrence or the unification fails. In the second case FLogErros has already been filled from
// the engine's log.
const QString unifa_ProcessoCancelado = QStringLiteral("Processo Cancelado pelo Usuário");

// The step-1 search. A person absorbed by an earlier unification is never
// offered again. The cast keeps a long pattern from meeting the width of
// the trimmed column on Firebird.
const QString unifa_SQLPessoas = QStringLiteral(
    "SELECT PES.ID_PESSOA, CAST(TRIM(PES.NOME_RAZAO) AS CHAR(100)) AS NOME_RAZAO,\n"
    "  COALESCE(PJ.CNPJ, PF.CPF, PES.CD_ESPECIAL) AS DOCUMENTO, PES.ID_TP_ENTIDADE,\n"
    "  TPE.DS_TP_ENTIDADE AS TP_ENTIDADE, PF.MAE\n"
    "FROM ROJ_PESSOA PES\n"
    "INNER JOIN ROJ_TP_ENTIDADE TPE ON (TPE.ID_TP_ENTIDADE = PES.ID_TP_ENTIDADE)\n"
    "LEFT JOIN NAQ_CONTRIBUINTE_UNIFICACAO CU ON (CU.ID_PESSOA_UNIFICADA = PES.ID_PESSOA)\n"
    "LEFT JOIN ROJ_PESSOA_JURIDICA PJ ON (PJ.ID_PESSOA_JURIDICA = PES.ID_PESSOA_JURIDICA)\n"
    "LEFT JOIN ROJ_PESSOA_FISICA PF ON (PF.ID_PESSOA_FISICA = PES.ID_PESSOA_FISICA)\n"
    "WHERE (PES.ID_TP_ENTIDADE < 4) AND (TRIM(PES.NOME_RAZAO) LIKE CAST(:NOME AS VARCHAR(255)) ESCAPE '\\')\n"
    "  AND (CU.ID_PESSOA_PRINCIPAL IS NULL) %1\n"
    "ORDER BY PES.NOME_RAZAO, TPE.DS_TP_ENTIDADE");

// The "Cadastro Principal" box. A person with several addresses shows its
// principal one.
const QString unifa_SQLPrincipal = QStringLiteral(
    "SELECT PES.ID_PESSOA, CAST(TRIM(PES.NOME_RAZAO) AS CHAR(100)) AS NOME_RAZAO,\n"
    "  COALESCE(PF.CPF, PJ.CNPJ, PES.CD_ESPECIAL) AS DOCUMENTO, PF.MAE, TPE.ID_TP_ENTIDADE,\n"
    "  TPE.DS_TP_ENTIDADE AS TP_ENTIDADE, E.DS_LOGRADOURO, E.NR_ENDERECO, E.COMPLEMENTO, E.BAIRRO,\n"
    "  MUN.DS_MUNICIPIO, UF.DS_ESTADO, UF.UF\n"
    "FROM ROJ_PESSOA PES\n"
    "INNER JOIN ROJ_TP_ENTIDADE TPE ON (TPE.ID_TP_ENTIDADE = PES.ID_TP_ENTIDADE)\n"
    "LEFT JOIN ROJ_ENDERECO E ON (E.ID_PESSOA = PES.ID_PESSOA)\n"
    "LEFT JOIN ROJ_MUNICIPIO MUN ON (MUN.ID_MUNICIPIO = E.ID_MUNICIPIO)\n"
    "LEFT JOIN ROJ_ESTADO UF ON (UF.ID_ESTADO = MUN.ID_ESTADO)\n"
    "LEFT JOIN ROJ_PESSOA_JURIDICA PJ ON (PJ.ID_PESSOA_JURIDICA = PES.ID_PESSOA_JURIDICA)\n"
    "LEFT JOIN ROJ_PESSOA_FISICA PF ON (PF.ID_PESSOA_FISICA = PES.ID_PESSOA_FISICA)\n"
    "WHERE (PES.ID_PESSOA = :IDPESSOA)\n"
    "ORDER BY E.PRINCIPAL DESC, E.ID_ENDERECO");

// Ends before the WHERE on purpose: NomeDaPesquisa appends the condition, by CPF or by RG.
const QString unifa_SQLNomeFisica = QStringLiteral(
    "SELECT PES.NOME_RAZAO FROM ROJ_PESSOA_FISICA PF\n"
    "INNER JOIN ROJ_PESSOA PES ON (PES.ID_PESSOA_FISICA = PF.ID_PESSOA_FISICA)\n");
const QString unifa_SQLNomeJuridica = QStringLiteral(
    "SELECT PES.NOME_RAZAO FROM ROJ_PESSOA_JURIDICA PJ\n"
    "INNER JOIN ROJ_PESSOA PES ON (PES.ID_PESSOA_JURIDICA = PJ.ID_PESSOA_JURIDICA)\n");
// Uses the same :DOC parameter as the exact comparisons, so one bind in NomeDaPesquisa serves both
// forms. The backslash named here has to be the escape character that EscaparLike writes.
const QString unifa_Prefixo = QStringLiteral("LIKE CAST(:DOC AS VARCHAR(255)) ESCAPE '\\'");

// Creates an empty list with the shared layout. The order of the AdicionarCampo calls must match
// TColunaUnificacao and the value lists built in CarregarResultados and AdicionarPessoa, since
// rows are written by position; inserting a field in the middle shifts the ones after it in all
// three places.
TConjuntoDados *unifa_NovaLista(const QString &nome, QObject *dono)
{
    auto *lista = new TConjuntoDados(nome, dono);
    lista->AdicionarCampo(NovoCampo(QStringLiteral("ID_PESSOA"), QMetaType::Int, QStringLiteral("Código"), true, 0, 7));
    lista->AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Nome / Razão Social"),
                                    true, 100, 30));
    lista->AdicionarCampo(NovoCampo(QStringLiteral("DOCUMENTO"), QMetaType::QString, QStringLiteral("Documento"), true, 20, 14));
    lista->AdicionarCampo(NovoCampo(QStringLiteral("TP_ENTIDADE"), QMetaType::QString, QStringLiteral("Tipo Entidade"), true,
                                    60, 18));
    TCampo selecao = NovoCampo(QStringLiteral("ID_TP_ENTIDADE"), QMetaType::Int, QStringLiteral("Seleção"), true, 0, 16);
    // The column keeps the number and TextoSelecao turns it into words for display, so the code
    // can go on calculating with the type while the grid shows a text.
    selecao.TextoExibicao = &TAssistenteUnificacao::TextoSelecao;
    lista->AdicionarCampo(selecao);
    lista->AdicionarCampo(NovoCampo(QStringLiteral("MAE"), QMetaType::QString, QStringLiteral("Nome da Mãe"), true, 60, 22));
    lista->AdicionarCampo(NovoCampo(QStringLiteral("SELECIONADO"), QMetaType::Bool, QStringLiteral("Principal"), true, 0, 8));
    lista->CriarDados();
    return lista;
}

// Reads through the model index, so the list's current row does not move. EditRole asks for the
// stored value; the display role would bring the text of TextoSelecao for the type column instead
// of its number.
QVariantList unifa_Linha(const TConjuntoDados &lista, int linha)
{
    QVariantList valores;
    for (int coluna = 0; coluna < lista.columnCount(); ++coluna)
        valores.append(lista.data(lista.index(linha, coluna), Qt::EditRole));
    return valores;
}

// Returns a copy of the rows, which lets callers empty and refill the same list while they work on
// the result.
QList<QVariantList> unifa_Linhas(const TConjuntoDados &lista)
{
    QList<QVariantList> linhas;
    for (int linha = 0; linha < lista.Quantidade(); ++linha)
        linhas.append(unifa_Linha(lista, linha));
    return linhas;
}

// Writes one row at the end through the add, set, post cycle. Copying stops at the shorter of the
// two sizes, so a short value list leaves the remaining fields unset.
void unifa_Acrescentar(TConjuntoDados &lista, const QVariantList &valores)
{
    lista.Adicionar();
    for (int coluna = 0; coluna < valores.size() && coluna < lista.columnCount(); ++coluna)
        lista.DefinirValor(coluna, valores.at(coluna));
    lista.Gravar();
}

// The list holds exactly these rows, the first one current.
void unifa_Preencher(TConjuntoDados &lista, const QList<QVariantList> &linhas)
{
    {
        // The inner block ends this guard before Primeiro is called, so the move to the first row
        // happens with the list's controls released.
        TControlesDesabilitados bloqueio(lista);
        lista.Esvaziar();
        for (const QVariantList &valores : linhas)
            unifa_Acrescentar(lista, valores);
    }
    if (lista.Quantidade() > 0)
        lista.Primeiro();
}

// Removes a row by rebuilding the whole list without it. The caller must have checked the range,
// as removeAt needs a valid position. The rebuild puts the cursor on the first row, so it is moved
// back to the same position or to the new last row: deleting row 2 of 3 leaves rows 0 and 1, and
// qMin(2, 1) selects row 1.
void unifa_Excluir(TConjuntoDados &lista, int linha)
{
    QList<QVariantList> linhas = unifa_Linhas(lista);
    linhas.removeAt(linha);
    unifa_Preencher(lista, linhas);
    if (lista.Quantidade() > 0)
        lista.IrPara(qMin(linha, lista.Quantidade() - 1));
}

// A null type reads as 0, the same number as a migration person. Where the difference matters,
// callers test the raw value with ValorNulo as well.
int unifa_Valor(const QVariantList &linha)
{
    return linha.value(unifa_TpEntidade).toInt();
}

// The flag column decides who is the principal, not the mark inside the type. MarcarPrincipal sets
// both and RemovePrincipal clears both, so they must be changed together.
bool unifa_Principal(const QVariantList &linha)
{
    return linha.value(unifa_Selecionado).toBool();
}

} // namespace

// The four lists get this object as their dono and share one layout, which is what allows Tramitar
// to copy a row from one to another without mapping fields.
TAssistenteUnificacao::TAssistenteUnificacao(QObject *dono)
    : QObject(dono)
    , FPasso1Pessoas(unifa_NovaLista(QStringLiteral("mdtPasso1Pessoas"), this))
    , FPessoasSelecionadas(unifa_NovaLista(QStringLiteral("mdtPessoasSelecionadas"), this))
    , FPasso3Unificacao(unifa_NovaLista(QStringLiteral("mdtPasso3PessoasUnificacao"), this))
    , FPasso3Removidas(unifa_NovaLista(QStringLiteral("mdtPasso3PessoasRemovidas"), this))
{
}

TAssistenteUnificacao::~TAssistenteUnificacao() = default;

// ---- Opening

bool TAssistenteUnificacao::VersaoAceita(const TVersaoModulo &versao)
{
    // The subversion counts only within version 9: 9.23 and 10.0 pass, 9.22 does not.
    return versao.Versao > 9 || (versao.Versao == 9 && versao.SubVersao >= 23);
}

void TAssistenteUnificacao::VerificarVersaoAdministracao()
{
    if (VersaoAceita(PegaVersaoModulo(QStringLiteral("UVEZ"), false)))
        return;
    throw EKoltErro(QStringLiteral("Para utilizar a funcionalidade de Unificação de Pessoas é necessário o módulo UVEZ "
                                       "estar na versão 9.23.x.x. ou superior\r\rPor favor, atualize-o para continuar."));
}

// ---- State

QString TAssistenteUnificacao::DescricaoPasso(TPasso passo)
{
    switch (passo) {
    case TPasso::Selecao:
        return QStringLiteral("Seleção de Pessoas para a Pré-Unificação");
    case TPasso::Principal:
        return QStringLiteral("Definir Pessoa Principal para a Unificação");
    case TPasso::Confirmacao:
        return QStringLiteral("Confirmação da Unificação de Pessoas");
    }
    return QString();
}

// Translates the coded type for the grid. The negative and principal tests come before the switch
// because those values lie outside 0 to 3: -2 gives "Incompatível", and MarcaPrincipal + 2 gives
// "Cadastro Principal". Null and unknown numbers give an empty text.
QString TAssistenteUnificacao::TextoSelecao(const QVariant &valor)
{
    if (ValorNulo(valor))
        return QString();
    const int tipo = valor.toInt();
    if (tipo < 0)
        return QStringLiteral("Incompatível");
    if (tipo >= MarcaPrincipal)
        return QStringLiteral("Cadastro Principal");
    switch (tipo) {
    case 0:
        return QStringLiteral("Migração");
    case 1:
        return QStringLiteral("Jurídica");
    case 2:
        return QStringLiteral("Física");
    case 3:
        return QStringLiteral("Especial");
    default:
        return QString();
    }
}

bool TAssistenteUnificacao::ExistePrincipal() const
{
    for (const QVariantList &linha : unifa_Linhas(*FPessoasSelecionadas))
        if (unifa_Principal(linha))
            return true;
    return false;
}

// The step is stored before the signal goes out, so a slot that reads it sees the new one. Callers
// prepare their lists first for the same reason.
void TAssistenteUnificacao::MudarPasso(TPasso passo)
{
    FPasso = passo;
    emit PassoMudou();
}

// Rebuilds the ids from the list instead of patching them, so they cannot drift apart.
// CarregarResultados leaves these persons out of the search and AdicionarPessoa refuses them as
// duplicates. Marking a principal keeps the same persons, so it needs no call.
void TAssistenteUnificacao::SincronizarIds()
{
    FIdsSelecionados.clear();
    for (const QVariantList &linha : unifa_Linhas(*FPessoasSelecionadas))
        FIdsSelecionados.append(linha.value(unifa_ID).toString());
}

// A row of origem goes to the end of destino.
bool TAssistenteUnificacao::Tramitar(TConjuntoDados &origem, int linha, TConjuntoDados &destino)
{
    // An empty source is an error shown to the clerk, while a row out of range is a quiet false.
    // Adicionar uses the result to skip the id update when nothing moved.
    if (origem.Quantidade() == 0)
        throw EKoltErro(QStringLiteral("Não existe registro para ser tramitado"));
    if (linha < 0 || linha >= origem.Quantidade())
        return false;
    // The row is copied before it is deleted, since the deletion rebuilds the source list and the
    // position would then point to another person.
    unifa_Acrescentar(destino, unifa_Linha(origem, linha));
    unifa_Excluir(origem, linha);
    return true;
}

// Joins both lists and refills each once, rather than moving row by row, which would rebuild the
// source for every person. Rows already in destino stay first and the moved ones follow in their
// order.
void TAssistenteUnificacao::TramitarTodos(TConjuntoDados &origem, TConjuntoDados &destino)
{
    if (origem.Quantidade() == 0) {
        Tramitar(origem, 0, destino);   // says there is nothing to move
        return;
    }
    QList<QVariantList> linhas = unifa_Linhas(destino);
    linhas += unifa_Linhas(origem);
    unifa_Preencher(destino, linhas);
    unifa_Preencher(origem, {});
}

// ---- Step 1

QStringList TAssistenteUnificacao::CamposPesquisa()
{
    return {QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("RG"),
            QStringLiteral("Código Pessoa")};
}

// Gives the length of a full value, the same 11 and 14 that make NomeDaPesquisa compare exactly.
// RG and CodigoPessoa fall to the default and give 0.
int TAssistenteUnificacao::TamanhoMaximo(TCampoPesquisa campo)
{
    switch (campo) {
    case TCampoPesquisa::Nome:
        return 100;
    case TCampoPesquisa::CPF:
        return 11;
    case TCampoPesquisa::CNPJ:
        return 14;
    default:
        return 0;
    }
}

// The order of the tests matters: the double quote is refused for every field, and backspace is
// let through before the digit and CNPJ tests, which would otherwise reject it. Nome and RG accept
// any other character.
bool TAssistenteUnificacao::CaractereAceito(TCampoPesquisa campo, QChar caractere)
{
    if (caractere == u'"')
        return false;
    if (caractere == u'\b')
        return true;
    // A CNPJ's base may hold letters, kept and compared in capitals.
    if (campo == TCampoPesquisa::CNPJ)
        return !CaracteresCNPJ(caractere).isEmpty();
    const bool soDigitos = campo == TCampoPesquisa::CPF || campo == TCampoPesquisa::CodigoPessoa;
    return !soDigitos || (caractere >= u'0' && caractere <= u'9');
}

// The name of the first person the document, identity number or code finds;
// empty when none. Every typed text is bound, prefixes as escaped patterns.
QString TAssistenteUnificacao::NomeDaPesquisa(TCampoPesquisa campo, const QString &texto) const
{
    TConsulta consulta(AliasPadrao);
    switch (campo) {
    case TCampoPesquisa::CPF:
        // A complete CPF of 11 digits is compared for equality; anything else becomes a prefix
        // search. The same holds for a CNPJ at 14 characters, while an RG is searched by prefix at
        // any length.
        consulta.Preparar(unifa_SQLNomeFisica
                          + (texto.size() == 11 ? QStringLiteral("WHERE PF.CPF = :DOC") : QStringLiteral("WHERE PF.CPF ") + unifa_Prefixo));
        break;
    case TCampoPesquisa::RG:
        consulta.Preparar(unifa_SQLNomeFisica + QStringLiteral("WHERE PF.RG_NUMERO ") + unifa_Prefixo);
        break;
    case TCampoPesquisa::CNPJ:
        consulta.Preparar(unifa_SQLNomeJuridica
                          + (texto.size() == 14 ? QStringLiteral("WHERE PJ.CNPJ = :DOC") : QStringLiteral("WHERE PJ.CNPJ ") + unifa_Prefixo));
        break;
    case TCampoPesquisa::CodigoPessoa: {
        bool ok = false;
        const qlonglong id = texto.toLongLong(&ok);
        // The code is parsed as 64 bits and then checked against the int range before the cast, so
        // 3000000000 finds nobody instead of wrapping to another id. Zero and negative codes are
        // refused too.
        if (!ok || id <= 0 || id > std::numeric_limits<int>::max())
            return QString();
        consulta.Preparar(QStringLiteral("SELECT PES.NOME_RAZAO FROM ROJ_PESSOA PES WHERE PES.ID_PESSOA = :ID"));
        consulta.Vincular(QStringLiteral("ID"), static_cast<int>(id));
        consulta.Executar();
        return consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
    }
    case TCampoPesquisa::Nome:
        return texto;
    }
    // Must agree with the lengths tested when the SQL was chosen above: an equality condition
    // needs the bare text, while the LIKE form needs the pattern. A CPF typed as 12345 is bound as
    // 12345%.
    const bool exato = (campo == TCampoPesquisa::CPF && texto.size() == 11)
                       || (campo == TCampoPesquisa::CNPJ && texto.size() == 14);
    // A prefix longer than any stored document cannot match.
    if (!exato && texto.size() > 100)
        return QString();
    const QString documento = campo == TCampoPesquisa::CNPJ ? texto.toUpper() : texto;
    consulta.Vincular(QStringLiteral("DOC"), exato ? documento : EscaparLike(documento) + u'%');
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
}

// Replaces the step-1 results with the persons whose name begins with the given text, without
// those already selected. A name over 100 characters skips the query and leaves the list empty.
void TAssistenteUnificacao::CarregarResultados(const QString &nome)
{
    QList<QVariantList> linhas;
    // Names longer than the column find nobody.
    if (nome.size() <= 100) {
        QString selecionados;
        // The filter is added only when there are ids, because an empty IN () is not valid SQL.
        // With ids 5 and 8 it becomes AND (NOT (PES.ID_PESSOA IN (5,8))).
        if (!FIdsSelecionados.isEmpty()) {
            // Ids this object read from integer columns, never typed text.
            QStringList ids;
            for (const QString &id : FIdsSelecionados)
                ids.append(QString::number(id.toInt()));
            selecionados = QStringLiteral("AND (NOT (PES.ID_PESSOA IN (") + ids.join(u',') + QStringLiteral(")))");
        }
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(unifa_SQLPessoas.arg(selecionados));
        consulta.Vincular(QStringLiteral("NOME"), EscaparLike(nome) + u'%');
        consulta.Executar();
        while (consulta.Proximo())
            linhas.append({consulta.Valor(QStringLiteral("ID_PESSOA")), consulta.Valor(QStringLiteral("NOME_RAZAO")),
                           consulta.Valor(QStringLiteral("DOCUMENTO")), consulta.Valor(QStringLiteral("TP_ENTIDADE")),
                           consulta.Valor(QStringLiteral("ID_TP_ENTIDADE")), consulta.Valor(QStringLiteral("MAE")), false});
    }
    unifa_Preencher(*FPasso1Pessoas, linhas);
}

// Works in two stages: a document or code is first turned into a name, and the list is then filled
// by that name. A CPF search can therefore also list other persons whose names begin the same way.
// The result is false when nothing is found, and also when every match is already selected.
bool TAssistenteUnificacao::Pesquisar(TCampoPesquisa campo, const QString &texto)
{
    QString nome = campo == TCampoPesquisa::Nome ? texto : NomeDaPesquisa(campo, texto);
    // Quotes are dropped before the empty test, so a text made of quotes alone clears the list
    // instead of searching with an empty prefix, which would match every name.
    nome.remove(u'"');
    if (nome.isEmpty()) {
        unifa_Preencher(*FPasso1Pessoas, {});
        return false;
    }
    CarregarResultados(nome);
    return FPasso1Pessoas->Quantidade() > 0;
}

void TAssistenteUnificacao::Adicionar(int linha)
{
    if (Tramitar(*FPasso1Pessoas, linha, *FPessoasSelecionadas))
        SincronizarIds();
}

void TAssistenteUnificacao::AdicionarTodos()
{
    TramitarTodos(*FPasso1Pessoas, *FPessoasSelecionadas);
    SincronizarIds();
}

// Does not check for a principal, unlike RemoverPessoa in step 2. A principal chosen earlier may
// be removed here because AvancarPasso2 clears the choice before step 2 opens again.
void TAssistenteUnificacao::Remover(int linha)
{
    if (FPessoasSelecionadas->Quantidade() == 0)
        throw EKoltErro(QStringLiteral("Não existem pessoas selecionadas para a unificação"));
    if (linha < 0 || linha >= FPessoasSelecionadas->Quantidade())
        return;
    unifa_Excluir(*FPessoasSelecionadas, linha);
    SincronizarIds();
}

void TAssistenteUnificacao::RemoverTodos()
{
    if (FPessoasSelecionadas->Quantidade() == 0) {
        Remover(0);   // says there is nobody to remove
        return;
    }
    unifa_Preencher(*FPessoasSelecionadas, {});
    SincronizarIds();
}

void TAssistenteUnificacao::AvancarPasso2()
{
    if (FPessoasSelecionadas->Quantidade() == 0)
        throw EKoltErro(QStringLiteral("Selecione ao menos uma pessoa para avançar"));
    // Brings every type back to its plain number, so persons left incompatible or marked by an
    // earlier visit to step 2 start afresh together with those just added.
    RemovePrincipal(false);
    MudarPasso(TPasso::Principal);
}

// ---- Step 2

void TAssistenteUnificacao::RemovePrincipal(bool troca)
{
    QList<QVariantList> linhas = unifa_Linhas(*FPessoasSelecionadas);
    for (QVariantList &linha : linhas) {
        // Undoes both codings before applying a new one: -1 becomes 1, and MarcaPrincipal + 2
        // becomes 2. With troca, these end as -1 and -2; without it they stay 1 and 2. Types 0 and
        // 3 are the same either way.
        int valor = std::abs(unifa_Valor(linha));
        if (valor >= MarcaPrincipal)
            valor -= MarcaPrincipal;
        if (troca && (valor == 1 || valor == 2))
            valor = -valor;   // a legal or natural person cannot be absorbed
        // A null type is left null; writing the 0 it reads as would turn the person into a
        // migration one that step 3 accepts.
        if (!ValorNulo(linha.value(unifa_TpEntidade)))
            linha[unifa_TpEntidade] = valor;
        linha[unifa_Selecionado] = false;
    }
    // Refilling the list moves the cursor to the first row, so the clerk's position is saved
    // before and restored after.
    const int atual = FPessoasSelecionadas->Linha();
    unifa_Preencher(*FPessoasSelecionadas, linhas);
    if (atual >= 0 && atual < FPessoasSelecionadas->Quantidade())
        FPessoasSelecionadas->IrPara(atual);
    // On a swap the old principal data stays until MarcarPrincipal loads the new one, which sends
    // the signal itself. Otherwise the box is cleared here.
    if (!troca) {
        FPrincipal = TCadastroPrincipal();
        emit PrincipalMudou();
    }
}

// Tells whether marking this row would replace another principal. It is false for a bad row, for
// the current principal, whose marking is a removal, and when none is chosen yet. A null type is
// refused like migration, since both read as 0.
bool TAssistenteUnificacao::MarcacaoTrocaPrincipal(int linha) const
{
    if (linha < 0 || linha >= FPessoasSelecionadas->Quantidade())
        return false;
    const QVariantList atual = unifa_Linha(*FPessoasSelecionadas, linha);
    if (unifa_Principal(atual))
        return false;
    if (unifa_Valor(atual) == 0)
        throw EKoltErro(QStringLiteral("Uma Pessoa do Tipo Migração não pode ser selecionada como Pessoa Principal"));
    return ExistePrincipal();
}

// Works as a switch: marking the current principal again removes the choice. The row is copied
// beforehand, because RemovePrincipal rewrites the types.
void TAssistenteUnificacao::MarcarPrincipal(int linha)
{
    if (linha < 0 || linha >= FPessoasSelecionadas->Quantidade())
        return;
    const QVariantList atual = unifa_Linha(*FPessoasSelecionadas, linha);
    if (unifa_Principal(atual)) {
        RemovePrincipal(false);
        return;
    }
    // Has to run before RemovePrincipal: when it throws, the previous principal and all types are
    // still untouched.
    MarcacaoTrocaPrincipal(linha);   // refuses a migration person
    RemovePrincipal(true);
    FPessoasSelecionadas->IrPara(linha);
    FPessoasSelecionadas->Editar();
    FPessoasSelecionadas->DefinirValor(unifa_Selecionado, true);
    // The absolute value lets a person marked incompatible become the principal: a legal person at
    // -1 is stored as MarcaPrincipal + 1.
    FPessoasSelecionadas->DefinirValor(unifa_TpEntidade, std::abs(unifa_Valor(atual)) + MarcaPrincipal);
    FPessoasSelecionadas->Gravar();
    CarregarPrincipal(atual.value(unifa_ID).toInt());
}

void TAssistenteUnificacao::CarregarPrincipal(int idPessoa)
{
    TCadastroPrincipal principal;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(unifa_SQLPrincipal);
    consulta.Vincular(QStringLiteral("IDPESSOA"), idPessoa);
    consulta.Executar();
    // One row is enough, as the query repeats the person for each address and sorts the principal
    // address first. If the person is not found, the box receives an empty record and the signal
    // still goes out.
    if (consulta.Proximo()) {
        const auto texto = [&consulta](const char *campo) {
            return consulta.Valor(QString::fromLatin1(campo)).toString().trimmed();
        };
        principal.IDPessoa = consulta.Valor(QStringLiteral("ID_PESSOA")).toInt();
        principal.NomeRazao = texto("NOME_RAZAO");
        principal.Documento = texto("DOCUMENTO");
        principal.Mae = texto("MAE");
        principal.IDTpEntidade = consulta.Valor(QStringLiteral("ID_TP_ENTIDADE")).toInt();
        principal.TpEntidade = texto("TP_ENTIDADE");
        principal.Logradouro = texto("DS_LOGRADOURO");
        principal.Numero = texto("NR_ENDERECO");
        principal.Complemento = texto("COMPLEMENTO");
        principal.Bairro = texto("BAIRRO");
        principal.Municipio = texto("DS_MUNICIPIO");
        principal.Estado = texto("DS_ESTADO");
        principal.UF = texto("UF");
    }
    FPrincipal = principal;
    emit PrincipalMudou();
}

bool TAssistenteUnificacao::AdicionarPessoa(const TDadosPessoa &pessoa)
{
    if (pessoa.IDPessoa <= 0)
        return false;   // the picker was left without a person
    if (FIdsSelecionados.contains(QString::number(pessoa.IDPessoa)))
        throw EKoltErro(QStringLiteral("Pessoa já Adicionada a Lista para Unificação"));
    TConsulta tipo(AliasPadrao);
    tipo.Preparar(QStringLiteral("SELECT TE.DS_TP_ENTIDADE FROM ROJ_TP_ENTIDADE TE WHERE TE.ID_TP_ENTIDADE = :ID"));
    tipo.Vincular(QStringLiteral("ID"), pessoa.TipoPessoa);
    const QString textoTipo = tipo.ValorUnico().toString().trimmed();

    const QString documento = pessoa.TipoPessoa == 1   ? pessoa.CNPJ
                              : pessoa.TipoPessoa == 2 ? pessoa.CPF
                                                       : pessoa.CDEspecial;
    int valor = pessoa.TipoPessoa;
    // Same rule as RemovePrincipal(true): once a principal exists, a legal or natural person
    // enters as incompatible. Without one the plain type is kept, and a later choice of principal
    // will turn it negative.
    if (ExistePrincipal() && (valor == 1 || valor == 2))
        valor = -valor;
    unifa_Acrescentar(*FPessoasSelecionadas, {pessoa.IDPessoa, pessoa.Nome.trimmed(), documento, textoTipo, valor,
                                              pessoa.NomeMae, false});
    SincronizarIds();
    return true;
}

// Returns the name of the person to be removed and changes nothing. A null string stands for a row
// out of range, which is why RemoverPessoa tests isNull; an empty list or the principal throws.
QString TAssistenteUnificacao::PessoaARemover(int linha) const
{
    if (FPessoasSelecionadas->Quantidade() == 0)
        throw EKoltErro(QStringLiteral("Não existem pessoas à serem Removidas"));
    if (linha < 0 || linha >= FPessoasSelecionadas->Quantidade())
        return QString();
    const QVariantList atual = unifa_Linha(*FPessoasSelecionadas, linha);
    if (unifa_Principal(atual))
        throw EKoltErro(QStringLiteral("A Pessoa Selecionada como Principal não pode ser Removida\r\n\r\nSelecione outra "
                                       "pessoa como principal\r\nou Remova a Seleção da mesma como Principal"));
    return atual.value(unifa_Nome).toString();
}

void TAssistenteUnificacao::RemoverPessoa(int linha)
{
    if (PessoaARemover(linha).isNull())
        return;
    unifa_Excluir(*FPessoasSelecionadas, linha);
    SincronizarIds();
}

void TAssistenteUnificacao::AvancarPasso3()
{
    if (!ExistePrincipal())
        throw ERecusa(QStringLiteral("Cadastro Principal"),
                      QStringLiteral("Selecione um Cadastro como Principal para prosseguir no processo de Unificação"));
    if (FPessoasSelecionadas->Quantidade() < 2)
        throw ERecusa(QStringLiteral("Número de Cadastros Inválido"),
                      QStringLiteral("Para Prosseguir no Processo de Unficação é necessário ao menos 2 cadastro "
                                     "selecionados"));
    QList<QVariantList> absorvidas;
    for (const QVariantList &linha : unifa_Linhas(*FPessoasSelecionadas)) {
        const int valor = unifa_Valor(linha);
        // Takes migration and special persons other than the principal. The null test is needed
        // because a null type reads as 0. Of the values MarcaPrincipal + 2, -1, 0 and 3, the last
        // two go on.
        if (!unifa_Principal(linha) && !ValorNulo(linha.value(unifa_TpEntidade)) && (valor == 0 || valor == 3))
            absorvidas.append(linha);
    }
    if (absorvidas.isEmpty())
        throw ERecusa(QStringLiteral("Pessoas Incompatíveis"),
                      QStringLiteral("Não existem pessoas Selecionadas Compatíveis(Tipo Entidade = Migração ou Código "
                                     "Especial) com a Unificação\r\n\r\nAdicione ao menos uma pessoa Compatível para "
                                     "Prosseguir"));
    // Both step-3 lists are made anew on each entry, so rows set aside during an earlier visit
    // come back to the unification list.
    unifa_Preencher(*FPasso3Unificacao, absorvidas);
    unifa_Preencher(*FPasso3Removidas, {});
    MudarPasso(TPasso::Confirmacao);
}

void TAssistenteUnificacao::VoltarPasso1()
{
    MudarPasso(TPasso::Selecao);
}

// ---- Step 3

void TAssistenteUnificacao::RemoverUnificacao(int linha)
{
    Tramitar(*FPasso3Unificacao, linha, *FPasso3Removidas);
}

void TAssistenteUnificacao::RemoverUnificacaoTodos()
{
    TramitarTodos(*FPasso3Unificacao, *FPasso3Removidas);
}

void TAssistenteUnificacao::AdicionarUnificacao(int linha)
{
    Tramitar(*FPasso3Removidas, linha, *FPasso3Unificacao);
}

void TAssistenteUnificacao::AdicionarUnificacaoTodos()
{
    TramitarTodos(*FPasso3Removidas, *FPasso3Unificacao);
}

void TAssistenteUnificacao::VoltarPasso2()
{
    MudarPasso(TPasso::Principal);
}

// Collects the persons to absorb and throws if there are none or if the engine's rule refuses the
// principal. It changes no state, and ConfirmarUnificacao calls it before asking for the process.
QList<TPessoaUnificada> TAssistenteUnificacao::VerificarUnificacao() const
{
    if (FPasso3Unificacao->Quantidade() == 0)
        throw EKoltErro(QStringLiteral("Selecione ao menos uma pessoa para a Unificação"));
    // The principal may have been chosen again among those to absorb
    // after the list of step 3 was made.
    QList<TPessoaUnificada> absorvidas;
    for (const QVariantList &linha : unifa_Linhas(*FPasso3Unificacao))
        absorvidas.append({linha.value(unifa_ID).toInt(), linha.value(unifa_Nome).toString()});
    const QString recusa = TUnificacaoPessoa::RecusaPrincipalAbsorvido(FPrincipal.IDPessoa, absorvidas);
    if (!recusa.isEmpty())
        throw EKoltErro(recusa);
    return absorvidas;
}

void TAssistenteUnificacao::ConfirmarUnificacao()
{
    FLogErros.clear();
    const QList<TPessoaUnificada> absorvidas = VerificarUnificacao();
    TInfoOcorrencia processo = PegarProcesso(true, CodSisUnificacao, QString(), nullptr);
    if (!processo.Confirmado)
        throw EKoltErro(unifa_ProcessoCancelado);

    TUnificacaoPessoa unificacao(FPrincipal.IDPessoa, ServerNow());
    unificacao.LoadFromDataSet(absorvidas);
    unificacao.SetProgresso(FProgresso);
    processo.Historico += unificacao.GetTextoOcorrencia();

    // The occurrence is recorded first, on its own; the engine deletes it
    // when the unification does not go through.
    const int referencial = GravarProcesso(QString(), FPrincipal.IDPessoa, processo, TipoOrigem, true);
    unificacao.SetRefOcorrencia(referencial);
    // Without a valid occurrence number the short circuit keeps Unificar from running. The log is
    // copied before the throw below, since the engine object is destroyed as the exception leaves.
    const bool unificou = referencial > 0 && unificacao.Unificar();
    FLogErros = unificacao.Log();
    if (!unificou)
        throw EKoltErro(unifa_ProcessoCancelado);
    // Reached on success alone. After a failure the lists, the principal and the step stay as they
    // were, so the clerk can try again from step 3.
    for (TConjuntoDados *lista : {FPasso1Pessoas, FPessoasSelecionadas, FPasso3Unificacao, FPasso3Removidas})
        unifa_Preencher(*lista, {});
    SincronizarIds();
    FPrincipal = TCadastroPrincipal();
    emit PrincipalMudou();
    MudarPasso(TPasso::Selecao);
}
