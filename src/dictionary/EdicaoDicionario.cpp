// The record editing of TDicionario_Dados: insert, edit, the checks before
// a save, and the save with its history (a new version of the row, or
// change-memory rows).

#include "DicionarioDados.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDataSet.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ValidacaoDicionario.h"

using namespace Dicionario;

namespace {

// Null equals only null. Otherwise the kinds decide: two numbers compare by value, so 1 equals
// 1.0; if either side is a date-time both are compared as date-times; the rest compare as field
// text. Changed, Post and GravarRegistro rely on this one test.
bool ed_Iguais(const QVariant &a, const QVariant &b)
{
    if (ValorNulo(a) || ValorNulo(b))
        return ValorNulo(a) && ValorNulo(b);
    if (TipoNumerico(TipoDoValor(a)) && TipoNumerico(TipoDoValor(b)))
        return a.toDouble() == b.toDouble();
    if (TipoDoValor(a) == QMetaType::QDateTime || TipoDoValor(b) == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    return TextoDoCampo(a) == TextoDoCampo(b);
}

bool ed_Editando(const TConjuntoDados &dados)
{
    return dados.Estado() == TEstadoDados::Edicao || dados.Estado() == TEstadoDados::Insercao;
}

} // namespace

// The history a save keeps, chosen once per activation.
void TDicionario_Dados::PrepararMemoria()
{
    // Cleared before the catalogue is asked, so a failing lookup leaves "no history" rather than
    // the choice made for an earlier activation.
    FVersionado = false;
    FTabelaMemoria.clear();
    try {
        if (ExisteCampo(AliasPadrao, Table, QStringLiteral("ID_USUARIO"))
            && ExisteCampo(AliasPadrao, Table, QStringLiteral("DT_ALTERACAO"))) {
            // The version columns win: a table that has both of them is never checked for a "_M"
            // table, so a save keeps one kind of history at most.
            FVersionado = true;
        } else if (ExisteTabela(AliasPadrao, Table + QStringLiteral("_M"))) {
            FTabelaMemoria = Table + QStringLiteral("_M");
        }
    } catch (const EKoltErro &) {
        // Without a readable catalogue the record is saved without history.
    }
}

QList<int> TDicionario_Dados::CodigosHabilitados() const
{
    const TConjuntoDados *registro = DataSet();
    // Insert enables two codes more than edit: 5 and 7, the positions of X and Z in "IAS_XYZ". In
    // any other state the list is empty.
    if (registro && registro->Estado() == TEstadoDados::Insercao)
        return {0, 1, 2, 3, 5, 7};
    if (registro && registro->Estado() == TEstadoDados::Edicao)
        return {0, 1, 2, 3};
    return {};
}

void TDicionario_Dados::EdicaoMudou()
{
    FiltraLookups();
    emit EstadoEdicaoMudou();
}

void TDicionario_Dados::Append()
{
    DataSet()->Adicionar();
    EdicaoMudou();
}

void TDicionario_Dados::Edit()
{
    TConjuntoDados &registro = *DataSet();
    // The snapshot must come before the record can change: GravarRegistro compares these values
    // with the current ones to decide which fields get a memory row.
    for (auto &[nome, r] : FFieldsList) {
        if (registro.IndiceCampo(r.Nome) >= 0)
            r.OldValue = registro.Valor(r.Nome);
    }
    registro.Editar();
    EdicaoMudou();
}

void TDicionario_Dados::Cancel()
{
    TConjuntoDados &registro = *DataSet();
    registro.Cancelar();
    // EdicaoMudou is not used here because the row has to be read again between the list update
    // and the signal.
    FiltraLookups();
    RefreshDataSet(registro);
    emit EstadoEdicaoMudou();
}

bool TDicionario_Dados::Changed()
{
    TConjuntoDados &registro = *DataSet();
    TConsulta guardado(AliasPadrao);
    guardado.Preparar(QStringLiteral("select * from %1 where %2 = :CHAVE").arg(NomeSQL(Table), NomeSQL(KeyField)));
    // The row is looked up by the key it was read with, so a key changed in the record still finds
    // it.
    guardado.Vincular(QStringLiteral("CHAVE"), registro.ValorOriginal(KeyField));
    guardado.Executar();
    // A stored row that no longer exists counts as a change.
    if (!guardado.Proximo())
        return true;
    const QSqlRecord colunas = guardado.Registro();
    for (const TCampo &campo : registro.Campos()) {
        // Columns the table itself lacks, and calculated ones, have no stored value to compare
        // with.
        if (colunas.indexOf(campo.Nome) < 0 || campo.Calculo)
            continue;
        if (!ed_Iguais(guardado.Valor(campo.Nome), registro.Valor(campo.Nome)))
            return true;
    }
    return false;
}

bool TDicionario_Dados::CheckPost()
{
    if (VerificarPaginas && !VerificarPaginas())
        return false;
    TConjuntoDados &registro = *DataSet();
    for (const auto &[nome, r] : FFieldsList) {
        // Only kinds 0 to 2 are validated. Tipo() drops the read-only flag first, so a TIPO_DADO
        // of 18 (16 + 2) counts as kind 2.
        if (r.Tipo() < tcCalculado && !r.Validacao.trimmed().isEmpty() && registro.IndiceCampo(r.Nome) >= 0)
            ValidateDicField(registro, r.Nome, r.Validacao);
    }
    return true;
}

void TDicionario_Dados::Post()
{
    TConjuntoDados &registro = *DataSet();
    if (!ed_Editando(registro))
        return;
    if (!CheckPost())
        throw EAbortado(QStringLiteral("Preenchimento obrigatório"));
    // State and key are taken before saving, since a versioned save replaces the key in the
    // record.
    const bool edicao = registro.Estado() == TEstadoDados::Edicao;
    const QVariant chaveAntiga = registro.Valor(KeyField);
    try {
        GravarRegistro(edicao);
    } catch (const EAbortado &) {
        // Passed on without a second dialog.
        throw;
    } catch (const EKoltErro &e) {
        // A versioned save may fail after the new key was put in; the old one goes back so the
        // record still being edited names its own row.
        if (!ed_Iguais(registro.Valor(KeyField), chaveAntiga))
            registro.DefinirValor(KeyField, chaveAntiga);
        Dialogos().Mensagem(QStringLiteral("Erro ao Salvar"),
                            QStringLiteral("Não foi possível salvar as alterações feitas no registro:\n") + e.Mensagem(),
                            IDialogos::TIcone::Erro);
        throw EAbortado(QStringLiteral("Não foi possível salvar"));
    }
    const QVariant chave = registro.Valor(KeyField);
    // Reached only when GravarRegistro returned normally, so a refused save leaves the record in
    // insert or edit.
    registro.Gravar();
    EdicaoMudou();
    // The grid shows the saved row, also a new version under its new key.
    Refresh();
    if (TConjuntoDados *grade = GridDataSet(); grade && grade->Ativo())
        grade->Localizar(KeyField, chave);
}

void TDicionario_Dados::GravarRegistro(bool edicao)
{
    TConjuntoDados &registro = *DataSet();
    TTransacao transacao(AliasPadrao);
    if (!edicao) {
        GravarLinhaCadastro(registro, opInserir, Table, KeyField, Gerador);
    } else if (FVersionado) {
        // An unchanged record creates no version; nothing has been written yet, so leaving without
        // Confirmar loses nothing.
        if (!Changed())
            return;
        // The edited values go into a new current row; the old row keeps
        // its values and is stamped as superseded.
        const QVariant chaveAntiga = registro.ValorOriginal(KeyField);
        // Editing row 10 when the generator gives 57 inserts the edited values as row 57 and
        // stamps row 10 with user and time.
        registro.DefinirValor(KeyField, getGeneratorValor(Table + QStringLiteral("_G01"), 1));
        GravarLinhaCadastro(registro, opInserir, Table, KeyField);
        TConsulta carimbo(AliasPadrao);
        carimbo.Preparar(QStringLiteral("update %1 set ID_USUARIO = :USUARIO, DT_ALTERACAO = :MOMENTO where %2 = :CHAVE")
                             .arg(NomeSQL(Table), NomeSQL(KeyField)));
        carimbo.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
        carimbo.Vincular(QStringLiteral("MOMENTO"), ServerNow());
        carimbo.Vincular(QStringLiteral("CHAVE"), chaveAntiga);
        carimbo.Executar();
    } else {
        GravarLinhaCadastro(registro, opEditar, Table, KeyField);
        if (!FTabelaMemoria.isEmpty()) {
            // Fetched at the first changed field and then reused, so the rows of one save share a
            // time and an unchanged record never asks the server.
            QDateTime momento;
            for (const auto &[nome, r] : FFieldsList) {
                if (registro.IndiceCampo(r.Nome) < 0 || r.Tipo() >= tcCalculado)
                    continue;
                const QVariant atual = registro.Valor(r.Nome);
                if (ed_Iguais(r.OldValue, atual))
                    continue;
                if (momento.isNull())
                    momento = ServerNow();
                // For types T and M both sides hold the marker, so the memory row tells that the
                // text changed but not its contents.
                const bool texto = r.FieldType == QStringLiteral("T") || r.FieldType == QStringLiteral("M");
                GravarLinhaMemoria(FTabelaMemoria, registro.Valor(KeyField).toLongLong(), r.Nome, momento,
                                   texto ? MarcaCampoTexto : TextoMemoria(r.OldValue),
                                   texto ? MarcaCampoTexto : TextoMemoria(atual));
            }
        }
    }
    // The record and its history are confirmed together; an exception above skips this line.
    transacao.Confirmar();
}
