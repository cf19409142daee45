#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The procedural occurrences of a process (KOLT_EXECUCAO_TRAMITACAO): their
// entry, change and removal, with the value rules of their motives. An
// occurrence is fixed once any part of it is paid (FRACAO_PAGA above 0),
// whatever its value kind: a motive of kind 'A' stores 0 on the row, so the
// paid value computed from the stored value would not show it.

// An active motive as the editor offers it.
struct TMotivoOcorrencia {
    int Id = 0;
    QString Descricao;
    bool Complemento = false;
    bool Observacao = false;
    QChar TipoValor;   // 'S', 'V', 'F', 'Q', 'A'
    double Valor = 0;
};

// What the clerk entered.
struct TOcorrenciaProcesso {
    int Motivo = 0;
    QDate Data;
    double Valor = 0;
    QString Complemento;
    QString Observacao;
};

// The active motives by description. None: ERecusa "Atenção!!!" /
// "Não há motivos de ocorrências cadastrados.".
QList<TMotivoOcorrencia> MotivosOcorrenciaAtivos();

// Inserts the occurrence on the process in one unit of work and gives its
// key. The stored value follows the motive: 0 for 'S' and 'A', the motive's
// value for 'F', the typed value (or quantity) otherwise; a negative value
// is refused ("Valor não pode ser negativo"), and so is an unknown motive.
int IncluirOcorrencia(int idExecucao, const TOcorrenciaProcesso &ocorrencia, int usuario);
// Changes motive, date, value and texts; refused when anything of it is
// paid ("Não é possível editar tramitações com valor pago!").
void AlterarOcorrencia(int idTramitacao, const TOcorrenciaProcesso &ocorrencia);
// Removes it; refused when anything of it is paid ("Não é possível excluir
// tramitações com valor pago!").
void ExcluirOcorrencia(int idTramitacao);

// The list's text of an occurrence's value: empty for 'S', the quantity
// " x " the motive's value for 'Q', the motive's current value for 'A', the
// stored value otherwise; amounts as ",0.00".
QString TextoValorOcorrencia(QChar tipo, double valorOcorrencia, double valorMotivo);
