// What the motion blur's hidden camera draws its own-motion layers with: each pixel's velocity
// from where the object's vertex was in the previous frame (its previous world matrix
// "orbel_MatrixPrevM" and the remembered view-projection "_PrevViewProj") to where it is now,
// in texture units of the velocity buffer like the camera velocities beneath it, at most
// "_MaxVelocity" pixels long.
Shader "Hidden/ImageEffects/MotionVelocityOwn" {
	SubShader {
		Pass {
			Cull Off ZTest LEqual ZWrite On
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 orbel_MatrixPrevM;
uniform highp mat4 _PrevViewProj;
varying highp vec4 xlv_NOW;
varying highp vec4 xlv_BEFORE;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_NOW = gl_Position;
  xlv_BEFORE = _PrevViewProj * (orbel_MatrixPrevM * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _ScreenParams;
uniform highp float _MaxVelocity;
varying highp vec4 xlv_NOW;
varying highp vec4 xlv_BEFORE;
void main ()
{
  highp vec2 moved = (xlv_NOW.xy / xlv_NOW.w - xlv_BEFORE.xy / xlv_BEFORE.w) * 0.5 * _ScreenParams.xy;
  highp float len = length (moved);
  if (len > _MaxVelocity)
    moved *= _MaxVelocity / len;
  gl_FragColor = vec4 (moved / _ScreenParams.xy, 0.0, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 orbel_MatrixPrevM;
uniform highp mat4 _PrevViewProj;
out highp vec4 xlv_NOW;
out highp vec4 xlv_BEFORE;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_NOW = gl_Position;
  xlv_BEFORE = _PrevViewProj * (orbel_MatrixPrevM * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _ScreenParams;
uniform highp float _MaxVelocity;
in highp vec4 xlv_NOW;
in highp vec4 xlv_BEFORE;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 moved = (xlv_NOW.xy / xlv_NOW.w - xlv_BEFORE.xy / xlv_BEFORE.w) * 0.5 * _ScreenParams.xy;
  highp float len = length (moved);
  if (len > _MaxVelocity)
    moved *= _MaxVelocity / len;
  _glesFragColor = vec4 (moved / _ScreenParams.xy, 0.0, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
